#pragma once

// Column widths come in twips, 15 to the pixel; a column is never narrower than one pixel.
constexpr int PixelesDeTwips(int twips)
{
    return twips / 15 > 0 ? twips / 15 : 1;
}
