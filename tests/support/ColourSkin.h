// A skin folder for tests of which skin a picture came from: every bitmap of the program's
// skin in its "default" skin, each picture filled with one colour but for its top-left
// pixel, which is magenta (transparent in the image lists).
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "PixelCanvas.h"

namespace plenqtest {

// Writes folder\default\*.bmp; folder ends with a backslash.
inline bool WriteColourSkin(const std::string& folder, COLORREF colour)
{
    struct Picture
    {
        const char* file;
        int size, count;
    };
    const Picture pictures[] = {
        {"TaskBar.bmp", 16, 11},       {"FavBar.bmp", 16, 7},         {"MainTool16.bmp", 16, 16},
        {"MainMenu.bmp", 16, 56},      {"MainTool24.bmp", 24, 12},    {"MainTool24dis.bmp", 24, 12},
        {"MainTool24hot.bmp", 24, 12}, {"StatusTool.bmp", 12, 9},
    };
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string skin = folder + "default\\";
    CreateDirectoryA(skin.c_str(), nullptr);
    for (const Picture& p : pictures) {
        const int width = p.size * p.count;
        std::vector<BmpPixel> pixels((size_t)width * p.size, BmpPixel{colour});
        for (int k = 0; k < p.count; ++k) pixels[(size_t)k * p.size].color = RGB(255, 0, 255);
        if (!WriteBmpFile(skin + p.file, width, p.size, pixels)) return false;
    }
    return true;
}

}  // namespace plenqtest
