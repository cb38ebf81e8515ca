// The Exhibit "A" field table: where each field stands on screen, how wide it is, where it lies
// in the record and how it is edited.
#pragma once

#include <cstdint>

#include "form_engine.h"

namespace secfacts {

constexpr int kRecordLength = 1429;

// The kit's kinds by their own names: Text, Numeric (the counts and amounts), NeverCurrent.
using enum shell::FieldKind;

// Fields 1 and 2 carry whatever tag and version the file holds; the form never shows, sets or
// changes them, so a new file keeps zero bytes there. The holder counts are 11 wide, so that they
// end in column 80.
// clang-format off
inline constexpr shell::FieldRow kFields[] = {
    // field, name, index, {row, column, width}, offset, kind
    { 1, "formTag",                 0, { 0,  0,  6},    0, NeverCurrent},
    { 2, "formVersion",             0, { 0,  0,  7},    6, NeverCurrent},
    { 3, "secFileNumber",           0, { 6, 57, 20},   13, Text        },
    { 4, "conditionDate",           0, { 9, 28, 20},   33, Text        },
    { 5, "totalAssets",             0, {11, 26, 10},   53, Numeric     },
    { 6, "securedDebtAmount",       0, {14, 57, 10},   63, Numeric     },
    { 7, "securedDebtHolders",      0, {14, 70, 11},   73, Numeric     },
    { 8, "heldDebtAmount",          0, {15, 57, 10},   84, Numeric     },
    { 9, "heldDebtHolders",         0, {15, 70, 11},   94, Numeric     },
    {10, "heldSecuredAmount",       0, {16, 57, 10},  105, Numeric     },
    {11, "heldSecuredHolders",      0, {16, 70, 11},  115, Numeric     },
    {12, "heldUnsecuredAmount",     0, {17, 57, 10},  126, Numeric     },
    {13, "heldUnsecuredHolders",    0, {17, 70, 11},  136, Numeric     },
    {14, "otherLiabilitiesAmount",  0, {19, 57, 10},  147, Numeric     },
    {15, "otherLiabilitiesHolders", 0, {19, 70, 11},  157, Numeric     },
    {16, "commonShares",            0, {20, 57, 10},  168, Numeric     },
    {17, "commonShareHolders",      0, {20, 70, 11},  178, Numeric     },
    {18, "commentLine",             1, {22, 11, 50},  189, Text        },
    {19, "commentLine",             2, {23, 11, 50},  239, Text        },
    {20, "commentLine",             3, {24, 11, 50},  289, Text        },
    {21, "businessLine",            1, { 7,  2, 50},  339, Text        },
    {22, "businessLine",            2, { 8,  2, 50},  389, Text        },
    {23, "ownerName",               1, { 8, 10, 40},  439, Text        },
    {24, "ownerAddressA",           1, { 9, 10, 35},  479, Text        },
    {25, "ownerAddressB",           1, {10, 10, 35},  514, Text        },
    {26, "ownerName",               2, {12, 10, 40},  549, Text        },
    {27, "ownerAddressA",           2, {13, 10, 35},  589, Text        },
    {28, "ownerAddressB",           2, {14, 10, 35},  624, Text        },
    {29, "ownerName",               3, {16, 10, 40},  659, Text        },
    {30, "ownerAddressA",           3, {17, 10, 35},  699, Text        },
    {31, "ownerAddressB",           3, {18, 10, 35},  734, Text        },
    {32, "ownerName",               4, {20, 10, 40},  769, Text        },
    {33, "ownerAddressA",           4, {21, 10, 35},  809, Text        },
    {34, "ownerAddressB",           4, {22, 10, 35},  844, Text        },
    {35, "corporationName",         1, { 9, 10, 40},  879, Text        },
    {36, "corporationAddressA",     1, {10, 10, 35},  919, Text        },
    {37, "corporationAddressB",     1, {11, 10, 35},  954, Text        },
    {38, "corporationName",         2, {12, 10, 40},  989, Text        },
    {39, "corporationAddressA",     2, {13, 10, 35}, 1029, Text        },
    {40, "corporationAddressB",     2, {14, 10, 35}, 1064, Text        },
    {41, "corporationName",         3, {15, 10, 40}, 1099, Text        },
    {42, "corporationAddressA",     3, {16, 10, 35}, 1139, Text        },
    {43, "corporationAddressB",     3, {17, 10, 35}, 1174, Text        },
    {44, "corporationName",         4, {18, 10, 40}, 1209, Text        },
    {45, "corporationAddressA",     4, {19, 10, 35}, 1249, Text        },
    {46, "corporationAddressB",     4, {20, 10, 35}, 1284, Text        },
    {47, "corporationName",         5, {21, 10, 40}, 1319, Text        },
    {48, "corporationAddressA",     5, {22, 10, 35}, 1359, Text        },
    {49, "corporationAddressB",     5, {23, 10, 35}, 1394, Text        },
};
// clang-format on

}  // namespace secfacts
