#pragma once
// The top-up popups' rows of the city's routing table: the store (tag
// 2100), the card top-up (2000), the gift code (2002) and the buy-silver
// draw (1700), each made, wired and filled on the city's model and
// services. Called once when the table is built.

class CityRouter;

// Adds the top-up popups' rows.
void addTopupPopups(CityRouter& router);
