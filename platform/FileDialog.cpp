/*
 * Turns a '|'-separated filter into the zero-separated list the common dialog expects, and runs
 * the open or save dialog with a proposed name, returning the chosen path.
 */
#include "platform/FileDialog.h"

std::string MakeFileDialogFilter(const CString& filter)
{
    std::string out;
    const char* p = filter;
    while (*p) {
        int n = CharLen(p);
        // Only a single-byte '|' becomes a separator. "Text|*.txt|" becomes "Text", zero, "*.txt",
        // zero, then two more zeros.
        if (n == 1 && *p == '|') out += '\0';
        else out.append(p, (size_t)n);
        p += n;
    }
    out.append(2, '\0');
    return out;
}

BOOL RunFileDialog(const FileDialogRequest& request, CString& path)
{
    char file[MAX_PATH] = "";
    // The proposed name, cut without splitting a double-byte character.
    const char* name = request.proposedName;
    int used = 0;
    while (name[used]) {
        int n = CharLen(name + used);
        // Stops before used reaches MAX_PATH, leaving room for the terminator.
        if (used + n >= MAX_PATH) break;
        used += n;
    }
    memcpy(file, name, (size_t)used);
    file[used] = 0;

    std::string filters = MakeFileDialogFilter(request.filter);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = request.owner;
    // An empty filter yields only the two zeros, so then no filter is passed.
    ofn.lpstrFilter = filters.size() > 2 ? filters.c_str() : nullptr;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrDefExt = request.defaultExtension;
    ofn.Flags = request.flags;
    BOOL chosen = request.save ? ::GetSaveFileNameA(&ofn) : ::GetOpenFileNameA(&ofn);
    // The path is written only when a file was chosen.
    if (chosen) path = file;
    return chosen;
}
