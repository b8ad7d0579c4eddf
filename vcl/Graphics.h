// Colours, fonts and pictures of the class library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes.h"

// 0x00BBGGRR for an explicit colour; system colours have the top byte set and are resolved by
// ColorToRGB against the old desktop's scheme.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clBtnFace = clSystemColor | 1, clBtnShadow = clSystemColor | 2,
                 clBtnHighlight = clSystemColor | 3, cl3DDkShadow = clSystemColor | 4,
                 cl3DLight = clSystemColor | 5, clWindowText = clSystemColor | 6,
                 clBtnText = clSystemColor | 7, clGrayText = clSystemColor | 8, clWindow = clSystemColor | 9,
                 clInfoBk = clSystemColor | 10, clInfoText = clSystemColor | 11,
                 clHighlight = clSystemColor | 12, clHighlightText = clSystemColor | 13;

struct TRGB {
    std::uint8_t r, g, b;
    bool operator==(const TRGB&) const = default;
};

TRGB ColorToRGB(TColor color);
// "clBlack", "clBtnFace", ... or a number; throws EReadError for an unknown name.
TColor ColorFromValue(const TValue& value);

enum class TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = -11;   // negative: the character height in pixels
    unsigned Style = 0; // TFontStyle bits
    TColor Color = clWindowText;

    int PixelSize() const { return Height < 0 ? -Height : Height; }
    bool Bold() const { return Style & unsigned(TFontStyle::fsBold); }
    bool Italic() const { return Style & unsigned(TFontStyle::fsItalic); }
    bool operator==(const TFont&) const = default;
    // Font.Name, Font.Height, Font.Style, Font.Color, Font.Charset; false for anything else.
    bool SetProperty(const std::string& name, const TValue& value);
};
