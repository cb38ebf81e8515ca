// The Exhibit "A" field table: where each field stands on screen, how wide it is, where it lies
// in the record and how it is edited.
#pragma once

#include <cstdint>

#include "form_engine.h"

namespace secfacts {

constexpr int kRecordLength = 1429;

constexpr auto kHeader = shell::FieldKind::NeverCurrent;
constexpr auto kCount = shell::FieldKind::Numeric;
constexpr auto kText = shell::FieldKind::Text;

// Fields 1 and 2 carry whatever tag and version the file holds; the form never shows, sets or
// changes them, so a new file keeps zero bytes there. The holder counts are 11 wide, so that they
// end in column 80.
// clang-format off
inline constexpr shell::FieldRow kFields[] = {
    // field, name, index, {row, column, width}, offset, kind
    { 1, "formTag",                 0, { 0,  0,  6},    0, kHeader},
    { 2, "formVersion",             0, { 0,  0,  7},    6, kHeader},
    { 3, "secFileNumber",           0, { 6, 57, 20},   13, kText  },
    { 4, "conditionDate",           0, { 9, 28, 20},   33, kText  },
    { 5, "totalAssets",             0, {11, 26, 10},   53, kCount },
    { 6, "securedDebtAmount",       0, {14, 57, 10},   63, kCount },
    { 7, "securedDebtHolders",      0, {14, 70, 11},   73, kCount },
    { 8, "heldDebtAmount",          0, {15, 57, 10},   84, kCount },
    { 9, "heldDebtHolders",         0, {15, 70, 11},   94, kCount },
    {10, "heldSecuredAmount",       0, {16, 57, 10},  105, kCount },
    {11, "heldSecuredHolders",      0, {16, 70, 11},  115, kCount },
    {12, "heldUnsecuredAmount",     0, {17, 57, 10},  126, kCount },
    {13, "heldUnsecuredHolders",    0, {17, 70, 11},  136, kCount },
    {14, "otherLiabilitiesAmount",  0, {19, 57, 10},  147, kCount },
    {15, "otherLiabilitiesHolders", 0, {19, 70, 11},  157, kCount },
    {16, "commonShares",            0, {20, 57, 10},  168, kCount },
    {17, "commonShareHolders",      0, {20, 70, 11},  178, kCount },
    {18, "commentLine",             1, {22, 11, 50},  189, kText  },
    {19, "commentLine",             2, {23, 11, 50},  239, kText  },
    {20, "commentLine",             3, {24, 11, 50},  289, kText  },
    {21, "businessLine",            1, { 7,  2, 50},  339, kText  },
    {22, "businessLine",            2, { 8,  2, 50},  389, kText  },
    {23, "ownerName",               1, { 8, 10, 40},  439, kText  },
    {24, "ownerAddressA",           1, { 9, 10, 35},  479, kText  },
    {25, "ownerAddressB",           1, {10, 10, 35},  514, kText  },
    {26, "ownerName",               2, {12, 10, 40},  549, kText  },
    {27, "ownerAddressA",           2, {13, 10, 35},  589, kText  },
    {28, "ownerAddressB",           2, {14, 10, 35},  624, kText  },
    {29, "ownerName",               3, {16, 10, 40},  659, kText  },
    {30, "ownerAddressA",           3, {17, 10, 35},  699, kText  },
    {31, "ownerAddressB",           3, {18, 10, 35},  734, kText  },
    {32, "ownerName",               4, {20, 10, 40},  769, kText  },
    {33, "ownerAddressA",           4, {21, 10, 35},  809, kText  },
    {34, "ownerAddressB",           4, {22, 10, 35},  844, kText  },
    {35, "corporationName",         1, { 9, 10, 40},  879, kText  },
    {36, "corporationAddressA",     1, {10, 10, 35},  919, kText  },
    {37, "corporationAddressB",     1, {11, 10, 35},  954, kText  },
    {38, "corporationName",         2, {12, 10, 40},  989, kText  },
    {39, "corporationAddressA",     2, {13, 10, 35}, 1029, kText  },
    {40, "corporationAddressB",     2, {14, 10, 35}, 1064, kText  },
    {41, "corporationName",         3, {15, 10, 40}, 1099, kText  },
    {42, "corporationAddressA",     3, {16, 10, 35}, 1139, kText  },
    {43, "corporationAddressB",     3, {17, 10, 35}, 1174, kText  },
    {44, "corporationName",         4, {18, 10, 40}, 1209, kText  },
    {45, "corporationAddressA",     4, {19, 10, 35}, 1249, kText  },
    {46, "corporationAddressB",     4, {20, 10, 35}, 1284, kText  },
    {47, "corporationName",         5, {21, 10, 40}, 1319, kText  },
    {48, "corporationAddressA",     5, {22, 10, 35}, 1359, kText  },
    {49, "corporationAddressB",     5, {23, 10, 35}, 1394, kText  },
};
// clang-format on

}  // namespace secfacts
