#pragma once

#include <string>
#include <string_view>

// How wide a text is drawn, without asking the window system: the advance
// widths of Arial, which its metric twin Liberation Sans (the face our layer
// draws Arial with) shares glyph for glyph, and which TextOutA uses as they
// are (no kerning). Texts are Windows-1252 bytes.

// A font as CreateFontA is given it, in logical units: the cell height and
// the average character width (0: the face's own proportions).
struct FontSize {
    int height;
    int width;
    bool bold;
};

// The width of text drawn in font, in the font's logical units.
double textWidth(std::string_view text, FontSize font);

// The Windows-1252 bytes of a UTF-8 text: characters the code page lacks,
// control characters and bytes that are not UTF-8 become '?'.
std::string windows1252Of(std::string_view utf8);
// The UTF-8 form of Windows-1252 bytes.
std::string utf8Of1252(std::string_view bytes);
