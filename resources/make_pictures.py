#!/usr/bin/env python3
"""Writes every built-in smiley from the tables below: the pictures (BMP), the program's
table of codes (src/model/BuiltInCodes.h), the ready conf folder examples/conf (record
and pictures), docs/palette.png and the desktop icons (data/icons: the program's and the
project file type's, as PNG and SVG).

Run from anywhere: python3 resources/make_pictures.py. Standard library only.
Each map is one character per pixel; its legend gives the colour of each character.
In a smiley the bottom-left pixel's colour is drawn transparent, so the generator
checks that this colour only occurs in the background around the face.
"""

import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
RESOURCES = ROOT / "resources"


def rgb(hex_colour):
    value = int(hex_colour.lstrip("#"), 16)
    return (value >> 16 & 255, value >> 8 & 255, value & 255)


def legend(**colours):
    return {char: rgb(code) for char, code in colours.items()}


# Backgrounds (the colour left transparent when a smiley is drawn).
PALE_YELLOW_WHITE = "#FFFBF0"
WHITE = "#FFFFFF"
MAGENTA = "#FF00FF"
PINK = "#FFC0CB"
LIGHT_GREY = "#C0C0C0"
GREY = "#808080"

# Outline K, outer anti-aliasing k, specular H, highlight h, body Y, shade y, rim d,
# soft feature edge e.
YELLOW = legend(K="#4B2B06", k="#BC9A6A", H="#FFFEE6", h="#FFF27A", Y="#FFD52E",
                y="#F6B61E", d="#E08E10", e="#A8691C")
PALE = legend(K="#7F5127", k="#C49C7C", H="#FFFFFF", h="#FFFAEE", Y="#FFEFD0",
              y="#F5DAAE", d="#E3BE8A", e="#B48660")
BLUE = legend(K="#1D3D78", k="#7F95BC", H="#F4FBFF", h="#D0ECFF", Y="#A6D6FF",
              y="#86BEF2", d="#5F9ADB", e="#5478B0")
BLACK = legend(K="#000000", k="#8C8C8C", H="#7A7A7A", h="#4A4A4A", Y="#2A2A2A",
               y="#1C1C1C", d="#101010")
MOUTH = legend(W="#FFFFFF", w="#CFCFD6", R="#E3262E", r="#9A1219", M="#5A1A0A",
               P="#FF8CA2", p="#FFB4BE")


def face(background, *parts):
    colours = {".": rgb(background)}
    for part in parts:
        colours.update(part)
    return colours


def rows(text):
    return [line.strip() for line in text.strip().splitlines()]


class Picture:
    def __init__(self, name, bits, colours, pixel_map, label="", code=""):
        """code: a smiley's built-in code (ASCII); its label is the code in capitals."""
        self.name, self.bits, self.colours, self.code = name, bits, colours, code
        self.label = label or code.upper()
        self.map = rows(pixel_map)
        self.width, self.height = len(self.map[0]), len(self.map)
        for line in self.map:
            assert len(line) == self.width, (name, line)
            for char in line:
                assert char in colours, (name, char)

    def pixels(self):
        return [[self.colours[char] for char in line] for line in self.map]


# The sixteen smileys, slot i in smileys/<i + 1>.bmp, in palette order.
SMILEYS = [
    Picture("smileys/1.bmp", 4, face(PALE_YELLOW_WHITE, YELLOW), """
        ....kKKKKKk....
        ..kKKhhYYYKKk..
        .kKhHhhYYYYYKk.
        .KhHHhYYYYYYyK.
        kKhhhYYYYYYYyKk
        KhhhKKYYYKKYYyK
        KYYYYYYYYYYYYyK
        KYYYYYYYYYYYYyK
        KYYYYYYYYYYYedK
        KYYYYYYYYYKKYdK
        kKYYeKKKKKYYdKk
        .KyYYYYYYYyydK.
        .kKyyYYYyyddKk.
        ..kKKdddddKKk..
        ....kKKKKKk....
    """, code="Love"),
    Picture("smileys/2.bmp", 24, face(WHITE, BLACK, legend(G="#FFD52E", g="#B88A12")), """
        ....kKKKKKk....
        ..kKKhhYYYKKk..
        .kKhHhhYYYYYKk.
        .KhHHhYYYYYYyK.
        kKhhhYYYYYYYyKk
        KhhhGGYYYGGYYyK
        KYYYGgYYYGgYYyK
        KYYYYYYYYYYYYyK
        KYYYYYYYYYYYYdK
        KYYGYYYYYYYGYdK
        kKYgGYYYYYGgdKk
        .KyYgGGGGGgydK.
        .kKyyYYYyyddKk.
        ..kKKdddddKKk..
        ....kKKKKKk....
    """, code="Cool"),
    Picture("smileys/3.bmp", 4, face(PALE_YELLOW_WHITE, YELLOW, legend(X="#101010", x="#5A5A5A")), """
        ....kKKKKKk....
        ..kKKhhYYYKKk..
        .kKhhhhYYYYYKk.
        .KhHhKYYYKYYyK.
        kKhhhKYYYKYYyKk
        KhhhYYYYYYxYYyK
        KYYYYYYYYYXxYyK
        KYYYYYYYYYXXxyK
        xxxxxxxxxxXXXxK
        XXXXXXXXXXXXXXX
        XXXXXXXXXXXXXXk
        .KYYKKYYYYXXXK.
        .kKyyYYYyyXXKk.
        ..kKKdddddXKk..
        ....kKKKKKk....
    """, code="Mischief"),
    Picture("smileys/4.bmp", 24, face(MAGENTA, YELLOW, MOUTH, legend(X="#141414")), """
        ....kKXXXKk....
        ..kKKXWWWXKKk..
        .kKhhXWWwXYYKk.
        .KhHHXWWwXYYyK.
        kKhhhXWWwXYYyKk
        KhhhYXWWwXYYYyK
        KYYYYYXWXYYYYyK
        KYYYYYXWXYYYYyK
        KYYYYYYXYYYYYyK
        KYYYYYYYYYYYYdK
        kKYYYYXXXYYYdKk
        .KyYYXWWwXyydK.
        .kKyyXWwwXddKk.
        ..kKKdXXXdKKk..
        ....kKKKKKk....
    """, code="Angry"),
    Picture("smileys/5.bmp", 24, face(MAGENTA, YELLOW, MOUTH), """
        ....kKKKKKk....
        ..kKKhhYYYKKk..
        .kKhHhhYYYYYKk.
        .KhKKhYYYYKKyK.
        kKhhhKKYYKKYyKk
        KhhhRRYYYRRYYyK
        KYYYrRYYYRrYYyK
        KYYYYYYYYYYYYyK
        KYYeKKKKKKKeYdK
        KYYKWWwWwWWKYdK
        kKYKKKKKKKKKdKk
        .KyKWWwWwWWKdK.
        .kKyeKKKKKedKk.
        ..kKKdddddKKk..
        ....kKKKKKk....
    """, code="Blush"),
    Picture("smileys/6.bmp", 8, face(PINK, PALE, MOUTH), """
        ....kKKKKKk....
        ..kKKhhYYYKKk..
        .kKhHhhYYYYYKk.
        .KhHHhYYYYYYyK.
        kKhhhYYYYYYYyKk
        KhhhKKYYYKKYYyK
        KhhKYYKYKYYKYyK
        KYYYYYYYYYYYYyK
        KYpPPpYYYpPPpyK
        KYYppYYYYYppYdK
        kKYYYYKKKYYYdKk
        .KyYYYYYYYyydK.
        .kKyyYYYyyddKk.
        ..kKKdddddKKk..
        ....kKKKKKk....
    """, code="Laugh"),
    Picture("smileys/7.bmp", 8, face(LIGHT_GREY, YELLOW), """
        ....kKKKKKKk....
        ..kKKhhhYYYKKk..
        .kKhHHhhYYYYYKk.
        .KhHhhhhYYYYYYK.
        kKhheKhYYYYYYyKk
        KhhhKKhYYYYYYYyK
        KYhhKKYYYYKKYYyK
        KYYYeKYYYeYYeYyK
        KYYYYYYYYYYYYYyK
        KYYYYYYYYYYYKYdK
        KYYYYYYYYYYKeYdK
        kKYYeYYYYYKeYdKk
        .KyYYKKKKKeYydK.
        .kKyyYYYYYyddKk.
        ..kKKdyyyddKKk..
        ....kKKKKKKk....
    """, code="Wink"),
    Picture("smileys/8.bmp", 8, face(GREY, PALE, MOUTH, legend(R="#D8262B", r="#8E1116", S="#FF7A6A")), """
        .rS..........Sr.
        .rRS........SRr.
        ..rRRkKKKKkRRr..
        ...rRKhhYYKRr...
        ..kKhHhhYYYYKk..
        ..KhHHhYYYYYYK..
        .kKhhhYYYYYYYyKk
        .KhhKKYYYYKKYyK.
        .KYYYYKYYKYYYyK.
        .KYYYYYYYYYYYdK.
        .KYeKKKKKKKKedK.
        .kKYKWWWWWWKdKk.
        ..KyYKMMMMKydK..
        ..kKyyKKKKydKk..
        ...kKKddddKKk...
        .....kKKKKk.....
    """, code="Devil"),
    Picture("smileys/9.bmp", 8, face(LIGHT_GREY, YELLOW, MOUTH), """
        ....kKKKKKKk....
        ..kKKhhhYYYKKk..
        .kKhHHhhYYYYYKk.
        .KhHhhhhYYYYYYK.
        kKhheKhYYYKeYyKk
        KhhhKKhYYYKKYYyK
        KYhhKKYYYYKKYYyK
        KYYYYYYYYYYYYYyK
        KYYKKKKKKKKKKYyK
        KYYKWWWWWWWWKYdK
        KYYKwwwwwwwwKYdK
        kKYeKMMMMMMKedKk
        .KyYKMMRRMMKydK.
        .kKyyKKKKKKydKk.
        ..kKKdyyyddKKk..
        ....kKKKKKKk....
    """, code="Grin"),
    Picture("smileys/10.bmp", 8, face(LIGHT_GREY, YELLOW, MOUTH), """
        ....kKKKKKKk....
        ..kKKhhhYYYKKk..
        .kKhKKhhYYKKYKk.
        .KhehheYYeYYeYK.
        kKhheKYYYYKeYyKk
        KhhhKKYYYYKKYYyK
        KYhhKKYYYYKKYYyK
        KYYYeKYYYYKeYYyK
        KYYYYYYYYYYYYYyK
        KYYYYYeKKeYYYYyK
        KYYYYYKMMKYYYYdK
        kKYYYYKMMKYYYdKk
        .KyYYYeKKeYYydK.
        .kKyyYYYYYyddKk.
        ..kKKdyyyddKKk..
        ....kKKKKKKk....
    """, code="Shocked"),
    Picture("smileys/11.bmp", 8, face(LIGHT_GREY, YELLOW), """
        ....kKKKKKKk....
        ..kKKhhhYYYKKk..
        .kKhHHhhYYYYYKk.
        .KhHhhhhYYYYYYK.
        kKhheKhYYYKeYyKk
        KhhhKKhYYYKKYYyK
        KYhhKKYYYYKKYYyK
        KYYYeKYYYYKeYYyK
        KYYYYYYYYYYYYYyK
        KYYYYYYYYYYYYYyK
        KYYYeKKKKKKeYYdK
        kKYYYYYYYYYYYdKk
        .KyYYYYYYYYyydK.
        .kKyyYYYYYyddKk.
        ..kKKdyyyddKKk..
        ....kKKKKKKk....
    """, code="Plain"),
    Picture("smileys/12.bmp", 8, face(LIGHT_GREY, BLUE), """
        ....kKKKKKKk....
        ..kKKhhhYYYKKk..
        .kKhHHhhYYYYYKk.
        .KhHhhhhYYYYYYK.
        kKhheKhYYYKeYyKk
        KhhhKKhYYYKKYYyK
        KYhhKKYYYYKKYYyK
        KYYYeKYYYYKeYYyK
        KYYYYYYYYYYYYYyK
        KYYYYYYYYYYYYYyK
        KYYYYeKKKKeYYYdK
        kKYYeKYYYYKeYdKk
        .KyYKeYYYYeKydK.
        .kKyyYYYYYyddKk.
        ..kKKdyyyddKKk..
        ....kKKKKKKk....
    """, code="Sad"),
    Picture("smileys/13.bmp", 8, face(LIGHT_GREY, YELLOW, MOUTH), """
        ....kKKKKKKk....
        ..kKKhhhYYYKKk..
        .kKhHHhhYYYYYKk.
        .KhHhhhhYYYYYYK.
        kKhheKhYYYKeYyKk
        KhhhKKhYYYKKYYyK
        KYhhKKYYYYKKYYyK
        KYYYeKYYYYKeYYyK
        KYYYYYYYYYYYYYyK
        KYYeYYYYYYYYeYdK
        KYYYKKKKKKKKYYdK
        kKYYYYKPRRKYYdKk
        .KyYYYKRrRKYydK.
        .kKyyYKRrRKydKk.
        ..kKKdeKKKeKKk..
        ....kKKKKKKk....
    """, code="Silly"),
    Picture("smileys/14.bmp", 8, face(LIGHT_GREY, YELLOW, legend(G="#2DB82D", g="#116A1C")), """
        .............GG.
        ............G..G
        ............g..G
        ...kKKKKKk....Gg
        .kKKhhhYYKKk.Gg.
        .KhHhhYYYYYK.G..
        kKhHKKYYYYyKk...
        KhhhKKYYYKYyK...
        KYYYKKYYYKYyK...
        KYYYYYYYYYYyK...
        KYYYYYYYYYydK...
        KYYKKYYKKYydK...
        kKeYYKKYYKyKk...
        .KyYYYYYyydK....
        .kKKdyyddKKk....
        ...kKKKKKk......
    """, code="Confused"),
    Picture("smileys/15.bmp", 8, face(LIGHT_GREY, YELLOW), """
        ....kKKKKKKk....
        ..kKKhhhYYYKKk..
        .kKhHHhhYYYYYKk.
        .KhHhhhhYYYYYYK.
        kKhheKhYYYKeYyKk
        KhhhKKhYYYKKYYyK
        KYhhKKYYYYKKYYyK
        KYYYeKYYYYKeYYyK
        KYYYYYYYYYYYYYyK
        KYYKYYYYYYYYKYyK
        KYYeKYYYYYYKeYdK
        kKYYeKKKKKKeYdKk
        .KyYYYYYYYYyydK.
        .kKyyYYYYYyddKk.
        ..kKKdyyyddKKk..
        ....kKKKKKKk....
    """, code="Happy"),
    Picture("smileys/16.bmp", 8, face(LIGHT_GREY, BLUE, MOUTH, legend(T="#FFFFFF", t="#2F7FE0")), """
        ....kKKKKKKk....
        ..kKKhhhYYYKKk..
        .kKhHHhhYYYYYKk.
        .KhHhhhhYYYYYYK.
        kKhKhhhYYYYYKYKk
        KhhhKKhYYYKKYYyK
        KYhKhhYYYYYYKYyK
        KYYtYYYYYYYYtYyK
        KYYTYYKKKKYYTYyK
        KYYtYKMMMMKYtYyK
        KYYtKMMMMMMKtYdK
        kKYtKMRRRRMKtdKk
        .KyYKKKKKKKKydK.
        .kKyyYYYYYyddKk.
        ..kKKdyyyddKKk..
        ....kKKKKKKk....
    """, code="Cry"),
]

ERASER = Picture("eraser.bmp", 24, legend(W=WHITE), "\n".join(["W" * 16] * 16), "ERASER")

# The makers' mark: a purple badge with a V, on white that is drawn transparent.
LOGO = Picture("logo.bmp", 24, face(WHITE, legend(
    a="#A58CC8", O="#3D1766", g="#C08AEB", A="#A66BD9", B="#8E4FCB", C="#7538B2", D="#5E2794",
    V="#F7F0FF", v="#C9B0EC", s="#4A1C78")), """
        .............aaaaaa.............
        ..........aOOOOOOOOOOa..........
        ........aOOOAAAAAAAAOOOa........
        ......aOOggggAAAAAABBBBOOa......
        .....aOOgggggggABBBBBBBBOOa.....
        ....aOAggggggggBBBBBBBBBBBOa....
        ...aOAgggvggggggBBBBBBvBBBBOa...
        ...OOAgvVVVvggggBBBBvVVVvBBOO...
        ..aOBBgVVVVVggggBBBBVVVVVBBBOa..
        ..OBBBgVVVVVvgggBBBvVVVVVsBBCO..
        .aOBBBBvVVVVVggBBBBVVVVVvsCCCOa.
        .OOBBBBBVVVVVsBBBBBVVVVVsCCCCOO.
        .OBBBBBBvVVVVVBBBBVVVVVvsCCCCCO.
        aOBBBBBBBVVVVVsBBCVVVVVsCCCCCCOa
        aOBBBBBBBVVVVVvCCvVVVVVsCCCCCCOa
        aOBBBBBBBBVVVVVCCVVVVVssCCCCCCOa
        aOBBBBBBCCVVVVVvvVVVVVsCCCCCCCOa
        aOBBBBCCCCCVVVVVVVVVVssCCCCCCCOa
        aOBCCCCCCCCVVVVVVVVVVsCCCCCCCCOa
        .OCCCCCCCCCvVVVVVVVVvsCCCCCDDDO.
        .OOCCCCCCCCCVVVVVVVVsCCCDDDDDOO.
        .aOCCCCCCCCCvVVVVVVvsDDDDDDDDOa.
        ..OCCCCCCCCCCVVVVVVsDDDDDDDDDO..
        ..aOCCCCCCCCCvVVVVvsDDDDDDDDOa..
        ...OOCCCCCCCDDVVVVsDDDDDDDDOO...
        ...aOCCCCCDDDDvVVvsDDDDDDDDOa...
        ....aOCDDDDDDDDDssDDDDDDDDOa....
        .....aOODDDDDDDDDDDDDDDDOOa.....
        ......aOODDDDDDDDDDDDDDOOa......
        ........aOOODDDDDDDDOOOa........
        ..........aOOOOOOOOOOa..........
        .............aaaaaa.............
""", "LOGO")

# The application icon, opaque: a big glossy smiley on the window's sky blue.
ICON = Picture("icon.bmp", 24, face("#A6CAF0", legend(
    K="#4B2B06", W="#FFFFFF", w="#A59582",
    H="#FFFEE6", h="#FFF5A0", i="#FFEC70", Y="#FFDF45", j="#FFD52E", y="#F8C524", z="#F4B41A",
    d="#E89A12", D="#D48208",
    a="#8FA2B6", b="#787A7B", c="#625340",
    p="#8A723C", q="#C9B872", r="#8A6A1C", s="#C9A932", t="#886110", u="#C4971B", v="#82520A",
    x="#B9790E")), """
        ................................................................
        ..........................abbccccccbba..........................
        ......................abKKKKKKKKKKKKKKKKba......................
        ...................abKKKKKKtppssssprvKKKKKKba...................
        .................acKKKKrsqiiiiiiiiYYYYyutKKKKca.................
        ................bKKKvsiiiiiiiiiiiiiYYYYYYjuvKKKb................
        ..............aKKKtqiiiiiiiiiiiiiiiiiYYYYYYjsvKKKa..............
        .............cKKKqiihhhhhhhhiiiiiiiiiiYYYYYYjjuKKKc.............
        ............cKKpihhhhhhhhhhhhhhiiiiiiiYYYYYYYjjjtKKc............
        ...........KKKqihhhhhhhhhhhhhhhhiiiiiiiYYYYYYjjjjuKKK...........
        ..........KKKqihhhhhhHHHHHHhhhhhhiiiiiiiYYYYYYjjjjsKKK..........
        .........KKKiihhhhhHHHHHHHHHhhhhhhiiiiiiYYYYYYjjjjjzKKK.........
        ........cKKiihhhhhHHHHHHHHHHhhhhhhhiiiiiiYYYYYjjjjjjzKKc........
        .......cKKqihhhhhHHHHHHHHHHHHhhhhhhhiiiiiYYYYYYjjjjjyuKKc.......
        ......aKKsiihhhhHHHHHHHHHHHHHHhhhhhhiiiiiiYYYYYjjjjjyyuKKa......
        ......KKpiiihhhHHHHHHHHHHHHHHHHhhhhhiiiiiiYYYYYjjjjjyyytKK......
        .....bKKiiihhhhHHHHHHHHHHHHHHHHhhhhhhiiiiiYYYYYjjjjjjyyyKKb.....
        ....aKKsiiihhhHHHHHHHHHHHHHHHHHHhhhhhiiiiiYYYYYjjjjjjyyyuKKa....
        ....cKtiiiihhhHHHHHHHHHHhHHHHHHHhhhhhiiqiiYYYYYYjjjjjyyyyvKc....
        ...aKKsiiiihhhHHHHHHHHqKKcqHHHHHhhhhhqKKcsYYYYYYjjjjjyyyyuKKa...
        ...bKviiiiihhhhHHHHHHHKcWWwHHHHHhhhhiKcWWwYYYYYYjjjjjyyyyyvKb...
        ...KKsiiiiihhhhhHHHHHbKbWWwbHHHHhhhhpKbWWwrYYYYYjjjjjyyyyyxKK...
        ..aKKYiiiiihhhhhHHHHHKKKwwKKHHHHhhhhKKKwwKKYYYYjjjjjjyyyyyzKKa..
        ..bKrYiiiiihhhhhhHHHHKKKKKKKHHHhhhhiKKKKKKKYYYYjjjjjjyyyyyzvKb..
        ..KKsYiiiiiihhhhhHHHhKKKKKKKhHHhhhhqKKKKKKKsYYYjjjjjyyyyyyzxKK..
        ..KKyYiiiiiihhhhhhHHhKKKKKKKhHhhhhhqKKKKKKKsYYYjjjjjyyyyyyzdKK..
        .aKKYYYiiiiihhhhhhhHhKKKKKKKhhhhhhhiKKKKKKKYYYYjjjjjyyyyyzzzKKa.
        .bKvYYYiiiiiihhhhhhhhKKKKKKKhhhhhhhiKKKKKKKYYYjjjjjjyyyyyzzzvKb.
        .bKrYYYYiiiiiihhhhhhhpKKKKKphhhhhhiipKKKKKrYYYjjjjjjyyyyyzzztKb.
        .cKxYYYYiiiiiiihhhhhhhKKKKKhhhhhhiiiiKKKKKjYYYjjjjjyyyyyyzzzrKc.
        .cKuYYYYYiiiiiiihhhhhhqKKKqhhhhhiiiiisKKKsYYYjjjjjjyyyyyzzzzxKc.
        .cKuYYYYYYiiiiiiihhhhhhhqhhhhhhiiiiiiiYsYYYYYjjjjjyyyyyyzzzzxKc.
        .cKuYYYYYYiiiiiiiiiihhhhhhhhiiiiiiiiiiYYYYYYjjjjjjyyyyyyzzzzxKc.
        .cKujYYYYYYiiiiiiiiiiiiiiiiiiiiiiiiiiYYYYYYjjjjjjyyyyyyzzzzzxKc.
        .cKxjYYYYYYYYiiiiiiiiiiiiiiiiiiiiiiYYYYYYYYjjjjjjyyyyyyzzzzztKc.
        .bKrjjYYYYYYYYiqYiiiiiiiiiiiiiiiiiYYYYYYYYjjjjjysyyyyyzzzzzztKb.
        .bKvjjjYYYYYYYvKKYiiiiiiiiiiiiiiYYYYYYYYYjjjjjzKKvyyyyzzzzzzvKb.
        .aKKjjjjYYYYYsKKKviiiiiiiiiiiiYYYYYYYYYYjjjjjjvKKKuyyzzzzzzdKKa.
        ..KKzjjjjYYYYYKKKKsYYYYYYYYYYYYYYYYYYYYjjjjjjxKKKKzyyzzzzzzDKK..
        ..KKujjjjjjYYYxKKKKsYYYYYYYYYYYYYYYYYjjjjjjjsKKKKryyzzzzzzdxKK..
        ..bKtjjjjjjjYYjKKKKKjYYYYYYYYYYYYYYYjjjjjjjzKKKKKzyzzzzzzddvKb..
        ..aKKyjjjjjjjjYyKKKKKsYYYYYYYYYYYYjjjjjjjjsKKKKKdyzzzzzzzddKKa..
        ...KKujjjjjjjjjjsKKKKKuYYYYYYYYjjjjjjjjjjxKKKKKuyzzzzzzzddxKK...
        ...bKvyjjjjjjjjjjuKKKKKvyYjjjjjjjjjjjjjzvKKKKKxyyzzzzzzdddKKb...
        ...aKKuyyjjjjjjjjjsKKKKKKvujjjjjjjjjyuvKKKKKKuyyzzzzzzzddxKKa...
        ....cKvyyyyjjjjjjjjzKKKKKKKKvrxuuxrvKKKKKKKKdyzzzzzzzzdddvKc....
        ....aKKuyyyyyjjjjjjjyxKKKKKKKKKKKKKKKKKKKKrzyzzzzzzzzdddxKKa....
        .....bKKyyyyyyyjjjjjjjyrKKKKKKKKKKKKKKKKtzyyzzzzzzzzddddKKb.....
        ......KKtyyyyyyyyyyyjjjjyutKKKKKKKKKKtuzyyyzzzzzzzzddddvKK......
        ......aKKuyyyyyyyyyyyyyyyyyyysxxxxuzyyyyyzzzzzzzzzddddxKKa......
        .......cKKuyyyyyyyyyyyyyyyyyyyyyyyyyyyyzzzzzzzzzzddddxKKc.......
        ........cKKzyyyyyyyyyyyyyyyyyyyyyyyyyzzzzzzzzzzdddddDKKc........
        .........KKKdzyyyyyyyyyyyyyyyyyyyyzzzzzzzzzzzzdddddDKKK.........
        ..........KKKuzzzzyyyyyyyyyyyyzzzzzzzzzzzzzzddddddxKKK..........
        ...........KKKxzzzzzzzzzzzzzzzzzzzzzzzzzzzzddddddxKKK...........
        ............cKKtzzzzzzzzzzzzzzzzzzzzzzzzzdddddddvKKc............
        .............cKKKxzzzzzzzzzzzzzzzzzzzzddddddddxKKKc.............
        ..............aKKKvuzzzzzzzzzzzzzzzdddddddddxvKKKa..............
        ................bKKKKxdzzzzzzzzdddddddddddxKKKKb................
        .................acKKKKvxuddddddddddddDxvKKKKca.................
        ...................abKKKKKKvttxxxxtvvKKKKKKba...................
        ......................abKKKKKKKKKKKKKKKKba......................
        ..........................abbccccccbba..........................
        ................................................................
""", "ICON")


def flood_background(picture):
    """The background pixels reachable from the border; every other pixel is the face."""
    width, height = picture.width, picture.height
    seen = set()
    todo = [(x, y) for x in range(width) for y in (0, height - 1)]
    todo += [(x, y) for y in range(height) for x in (0, width - 1)]
    key = picture.map[height - 1][0]
    while todo:
        x, y = todo.pop()
        if (x, y) in seen or not (0 <= x < width and 0 <= y < height):
            continue
        if picture.map[y][x] != key:
            continue
        seen.add((x, y))
        todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    return seen


def check_transparent_background(picture):
    key = picture.map[-1][0]
    colour = picture.colours[key]
    outside = flood_background(picture)
    for y, line in enumerate(picture.map):
        for x, char in enumerate(line):
            if picture.colours[char] == colour:
                assert (x, y) in outside, f"{picture.name}: background colour inside at {x},{y}"


def bmp(picture):
    """A Windows BMP (BITMAPINFOHEADER, bottom-up) at 4, 8 or 24 bits per pixel."""
    width, height, bits = picture.width, picture.height, picture.bits
    pixels = picture.pixels()
    stride = (width * bits + 31) // 32 * 4
    palette = b""
    if bits == 24:
        body = b"".join(
            bytes(c for r, g, b in line for c in (b, g, r)).ljust(stride, b"\0")
            for line in reversed(pixels))
    else:
        colours = sorted({c for line in pixels for c in line})
        assert len(colours) <= 1 << bits, (picture.name, len(colours))
        colours += [(0, 0, 0)] * ((1 << bits) - len(colours))
        palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
        index = {c: i for i, c in reversed(list(enumerate(colours)))}
        body = b""
        for line in reversed(pixels):
            indices = [index[c] for c in line]
            if bits == 4:
                indices += [0] * (len(indices) % 2)
                packed = bytes(indices[i] << 4 | indices[i + 1] for i in range(0, len(indices), 2))
            else:
                packed = bytes(indices)
            body += packed.ljust(stride, b"\0")
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(body), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    return header + info + palette + body


def png(pixels):
    """An 8-bit PNG of rows of (r, g, b), or with transparency of (r, g, b, a)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + bytes(c for p in line for c in p) for line in pixels)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if len(pixels[0][0]) == 4 else 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# A small capital font for the sheet's labels, 5 pixels high.
FONT = {
    "A": ".#.|#.#|###|#.#|#.#", "B": "##.|#.#|##.|#.#|##.", "C": ".##|#..|#..|#..|.##",
    "D": "##.|#.#|#.#|#.#|##.", "E": "###|#..|##.|#..|###", "F": "###|#..|##.|#..|#..",
    "G": ".##|#..|#.#|#.#|.##", "H": "#.#|#.#|###|#.#|#.#", "I": "###|.#.|.#.|.#.|###",
    "K": "#.#|#.#|##.|#.#|#.#", "L": "#..|#..|#..|#..|###", "M": "#...#|##.##|#.#.#|#...#|#...#",
    "N": "#..#|##.#|#.##|#..#|#..#", "O": ".#.|#.#|#.#|#.#|.#.", "P": "##.|#.#|##.|#..|#..",
    "R": "##.|#.#|##.|#.#|#.#", "S": ".##|#..|.#.|..#|##.", "U": "#.#|#.#|#.#|#.#|###",
    "V": "#.#|#.#|#.#|#.#|.#.", "W": "#...#|#...#|#.#.#|##.##|#...#", "Y": "#.#|#.#|.#.|.#.|.#.",
    "0": "###|#.#|#.#|#.#|###", "1": ".#.|##.|.#.|.#.|###", "2": "##.|..#|.#.|#..|###",
    "3": "##.|..#|.#.|..#|##.", "4": "#.#|#.#|###|..#|..#", "5": "###|#..|##.|..#|##.",
    "6": ".##|#..|###|#.#|###", "7": "###|..#|.#.|.#.|.#.", "8": "###|#.#|###|#.#|###",
    "9": "###|#.#|###|..#|##.", " ": "..|..|..|..|..",
}

SCALE = 8           # the enlarged pictures
TILE = 16 * SCALE   # room for a 16 x 16 picture
GAP = 16
LABEL = 26          # label line and the actual-size previews under each picture
SHEET_COLOUR = rgb("#5A6470")
SKY_BLUE = rgb("#A6CAF0")   # the window behind the palette
CELL_WHITE = rgb(WHITE)     # a grid cell


class Canvas:
    def __init__(self, width, height, colour):
        self.pixels = [[colour] * width for _ in range(height)]

    def fill(self, left, top, width, height, colour):
        for y in range(top, top + height):
            self.pixels[y][left:left + width] = [colour] * width

    def draw(self, picture, left, top, scale, transparent=False):
        key = picture.pixels()[-1][0]
        for y, line in enumerate(picture.pixels()):
            for x, colour in enumerate(line):
                if not (transparent and colour == key):
                    self.fill(left + x * scale, top + y * scale, scale, scale, colour)

    def text(self, string, left, top, scale, colour):
        for char in string:
            glyph = FONT[char].split("|")
            for y, line in enumerate(glyph):
                for x, bit in enumerate(line):
                    if bit == "#":
                        self.fill(left + x * scale, top + y * scale, scale, scale, colour)
            left += (len(glyph[0]) + 1) * scale


def tile(canvas, picture, left, top, caption, scale=SCALE, previews=True):
    """The picture enlarged as stored, then its caption and, for a smiley, two actual-size
    previews with the background left out: on a white grid cell and on the window's sky blue."""
    canvas.draw(picture, left, top, scale)
    canvas.text(caption, left, top + TILE + 8, 2, CELL_WHITE)
    for n, colour in enumerate((CELL_WHITE, SKY_BLUE) if previews else ()):
        x = left + TILE - 38 + n * 20
        canvas.fill(x, top + TILE + 4, 18, 18, colour)
        canvas.draw(picture, x + 1, top + TILE + 5, 1, transparent=True)


def sheet():
    """The sixteen pictures in the palette's 4 x 4 order, then the eraser, the logo and the icon."""
    step_x, step_y = TILE + GAP, TILE + LABEL + GAP
    canvas = Canvas(GAP + 4 * step_x, GAP + 5 * step_y, SHEET_COLOUR)
    for i, picture in enumerate(SMILEYS):
        tile(canvas, picture, GAP + i % 4 * step_x, GAP + i // 4 * step_y, f"{i} {picture.label}")
    tile(canvas, ERASER, GAP, GAP + 4 * step_y, "16 ERASER", previews=False)
    tile(canvas, LOGO, GAP + step_x, GAP + 4 * step_y, "LOGO", SCALE // 2, previews=False)
    tile(canvas, ICON, GAP + 2 * step_x, GAP + 4 * step_y, "ICON", SCALE // 4, previews=False)
    return canvas.pixels


def codes_header():
    """The program's table of built-in codes, slot by slot."""
    lines = ",\n".join(f'    "{picture.code}"' for picture in SMILEYS)
    return ("// The built-in codes, slot by slot. Written by resources/make_pictures.py: edit the\n"
            "// codes there and run it again.\n"
            "#pragma once\n\n"
            "#include \"model/SmileyIndex.h\"\n\n"
            f"constexpr const char *BuiltInCodes[SmileyCount] = {{\n{lines},\n}};\n")


def config_record():
    """conf/configuration.pmc: per slot a length byte and the code in 255 Windows-1251 bytes."""
    return b"".join(bytes([len(p.code)]) + p.code.encode("cp1251").ljust(255, b"\0") for p in SMILEYS)


# The desktop's icons: the program's icon and the project file's at the sizes desktops
# ask for and as SVG, in the folder layout they are installed in, with the sky blue around
# the face left transparent.
APPLICATION_ID = "example.vexlo.Pelmora"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
# The project file type's icon, named after application/x-pelmora-project as the
# desktop looks it up.
PROJECT_ICON = "application-x-pelmora-project"


def icon_rgba(picture):
    """Rows of (r, g, b, a): the background transparent, and the outline's edge pixels,
    which the map mixes with the background, as the outline colour at that opacity."""
    background = picture.colours["."]
    outline = picture.colours["K"]

    def colour(c):
        shares = [(b - x) / (b - k) for x, b, k in zip(c, background, outline)]
        if max(shares) - min(shares) < 0.02 and -0.01 <= shares[0] <= 1.01:
            return outline + (round(255 * sum(shares) / 3),)
        return c + (255,)
    return [[colour(c) for c in line] for line in picture.pixels()]


def resized(pixels, size):
    """pixels (square, RGBA) at size x size. Larger: every pixel repeated by a whole factor,
    so the pixel-art face stays sharp. Smaller: every pixel the mean of the area of the
    original it covers (weighted by opacity), so a one-pixel outline thins instead of
    breaking up as dropped pixels would."""
    source = len(pixels)
    if size >= source:
        assert size % source == 0, size
        factor = size // source
        return [[p for p in line for _ in range(factor)] for line in pixels for _ in range(factor)]
    step = source / size

    def spans(i):  # the source pixels under output pixel i, each with its covered share
        start, end = i * step, (i + 1) * step
        shares = ((s, min(s + 1, end) - max(s, start)) for s in range(int(start), source))
        return [(s, share) for s, share in shares if share > 0 and s < end]

    out = []
    for y in range(size):
        line = []
        for x in range(size):
            weight, alpha, sums = 0.0, 0.0, [0.0, 0.0, 0.0]
            for sy, wy in spans(y):
                for sx, wx in spans(x):
                    r, g, b, a = pixels[sy][sx]
                    weight += wx * wy
                    alpha += wx * wy * a
                    for n, c in enumerate((r, g, b)):
                        sums[n] += wx * wy * a * c
            line.append((0, 0, 0, 0) if alpha == 0
                        else tuple(round(c / alpha) for c in sums) + (round(alpha / weight),))
        out.append(line)
    return out


def svg(pixels):
    """A scalable icon of square RGBA pixels: one path per colour, a unit square per pixel
    (runs of a row merged), drawn with crisp edges so the pixel art stays sharp."""
    size = len(pixels)
    runs = {}
    for y, line in enumerate(pixels):
        x = 0
        while x < size:
            end = x
            while end < size and line[end] == line[x]:
                end += 1
            if line[x][3]:
                runs.setdefault(line[x], []).append(f"M{x} {y}h{end - x}v1h{x - end}z")
            x = end
    paths = []
    for (r, g, b, a), parts in sorted(runs.items()):
        opacity = "" if a == 255 else f' fill-opacity="{a / 255:.3g}"'
        paths.append(f'<path fill="#{r:02x}{g:02x}{b:02x}"{opacity} d="{"".join(parts)}"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}" shape-rendering="crispEdges">\n'
            + "\n".join(paths) + "\n</svg>\n").encode()


def document_rgba(size=64):
    """The icon of a project file: a sheet of paper with a folded corner and the
    program's smiley on it, square RGBA pixels."""
    left, top, right, bottom, fold = 9, 2, 55, 62, 14
    paper, edge, crease = (255, 255, 255, 255), (138, 138, 138, 255), (214, 214, 214, 255)
    clear = (0, 0, 0, 0)
    pixels = [[clear] * size for _ in range(size)]
    for y in range(top, bottom):
        for x in range(left, right):
            into_fold = x - (right - fold) - (y - top)  # > 0: cut off by the fold
            if into_fold > 0:
                continue
            on_edge = x in (left, right - 1) or y in (top, bottom - 1) or into_fold == 0
            pixels[y][x] = edge if on_edge else paper
    for y in range(top, top + fold):  # the folded-over corner
        for x in range(right - fold, right):
            inside = x - (right - fold) <= y - top
            if inside:
                on_edge = x == right - fold or y == top + fold - 1 or x - (right - fold) == y - top
                pixels[y][x] = edge if on_edge else crease
    face = resized(icon_rgba(ICON), 32)
    for y, line in enumerate(face):
        for x, (r, g, b, a) in enumerate(line):
            under = pixels[y + 22][x + 16]
            mix = a / 255
            pixels[y + 22][x + 16] = tuple(round(c * mix + u * (1 - mix)) for c, u in zip((r, g, b), under)) + (255,)
    return pixels


def desktop_icons():
    """The icon files, by their paths under the repository: the program's and the project
    file's, at every size and scalable."""
    files = {}
    for kind, name, pixels in (("apps", APPLICATION_ID, icon_rgba(ICON)),
                               ("mimetypes", PROJECT_ICON, document_rgba())):
        for size in ICON_SIZES:
            files[f"data/icons/hicolor/{size}x{size}/{kind}/{name}.png"] = png(resized(pixels, size))
        files[f"data/icons/hicolor/scalable/{kind}/{name}.svg"] = svg(pixels)
    return files


def outputs():
    """Every file the generator writes, by its path under the repository."""
    files = {f"resources/{p.name}": bmp(p) for p in SMILEYS + [ERASER, LOGO, ICON]}
    files["src/model/BuiltInCodes.h"] = codes_header().encode()
    files.update({f"examples/conf/{i + 1}.bmp": bmp(p) for i, p in enumerate(SMILEYS)})
    files["examples/conf/configuration.pmc"] = config_record()
    files["docs/palette.png"] = png(sheet())
    files.update(desktop_icons())
    return files


def main():
    for picture in SMILEYS + [LOGO]:
        check_transparent_background(picture)
    for picture in SMILEYS:
        assert picture.code and picture.code.isascii() and len(picture.code) <= 255, picture.name
    for path, data in outputs().items():
        target = ROOT / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)


if __name__ == "__main__":
    main()
