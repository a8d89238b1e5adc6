/*
 * Maps a box type to a fixed row of type range, own-level flag and count span; an unlisted type
 * returns false and leaves `out` as it was, so callers test the result first.
 */
#include "shell/rules/ItemBoxes.h"

bool ItemBoxes::content(int boxType, Content& out) {
    switch (boxType) {
        case 21: out = {1, 9, true, 1}; return true;
        case 22: out = {11, 11, false, 1}; return true;
        case 23: out = {12, 12, false, 2}; return true;
        case 24: out = {13, 13, false, 2}; return true;
        case 25: out = {14, 14, false, 2}; return true;
        case 26: out = {15, 15, true, 4}; return true;
        case 27: out = {16, 16, false, 1}; return true;
        case 28: out = {17, 17, false, 2}; return true;
        case 30: out = {18, 18, false, 1}; return true;
        default: return false;
    }
}
