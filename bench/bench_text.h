#pragma once
// Text benchmarks, called by the bench program's main.

// Prints the time to lay out a long Vietnamese text in a bitmap font (µs per layout).
void benchTextLayout();
