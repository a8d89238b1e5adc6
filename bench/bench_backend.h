#pragma once
// Benchmark of the SDL back end: the software render of 1000 textured quads
// through the quad renderer beside a bare SDL loop drawing the same quads.
// Called by the bench program's main; prints its figures.

// Prints microseconds per frame for both ways and their ratio.
void benchBackendRender();
