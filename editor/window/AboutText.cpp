// SPDX-License-Identifier: MIT
#include "AboutText.h"

// Returns the same fixed text on every call, its lines split by newlines for a message box to show
// as written.
QString AboutText::build()
{
    return QStringLiteral("Autorem tego programu jest Bodrik\n"
                          "https://www.example.org/bodrik\n"
                          "bodrik@example.org\n"
                          "\n"
                          "Życzę miłej pracy z moim programem");
}
