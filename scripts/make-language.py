#!/usr/bin/env python3
"""Builds the language files from their UTF-8 sources and checks them against the resources.

    scripts/make-language.py            write data/GB.ini and data/Language/English.ini
    scripts/make-language.py --check    only check

The sources are res/lang/NAME.ini.utf8 (UTF-8, any line ends). The written files are
code page 936 with CR LF line ends and a final line break, as the program reads them.

Checks (the exit code is 1 when one fails):
  - every string of the resource scripts' string tables has a [StringTable] key, and every
    command and popup of menu 127 a [MenuMain] key (the skin list's placeholder excepted);
  - every dialog that the program translates has its section ("Dialog" + name, see
    DIALOG_SECTIONS) with a Caption and a key for each control above 9 that shows a text,
    and every section named in a TranslateDialog call of the sources exists;
  - every language file has the same sections and keys as GB;
  - the shipped files are what their sources give (--check only);
  - no value ends with "]" (the program would take it for the end of the section) and no
    value is empty (the program would ignore it).
Texts of GB that differ from the resources are reported as notes.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = [
    ("GB", os.path.join(ROOT, "data", "GB.ini")),
    ("English", os.path.join(ROOT, "data", "Language", "English.ini")),
]
MAIN_MENU_ID = 127
SKIN_COMMANDS = range(32256, 32512)  # filled at run time from the skin folders
SOURCE_FOLDERS = ["app", "frame", "common", "tabs", "view", "address", "filter", "gesture",
                  "controls", "favorites", "session", "tools", "skin"]

# The language section of each dialog resource that the program translates.
DIALOG_SECTIONS = {
    "IDD_OPEN_FILE": "DialogOpenFile",
    "IDD_URL_ALIAS": "DialogAlias",
    "IDD_SORT_SAVE": "DialogSortSave",
    "IDD_INPUT_URL_ALIAS": "DialogInputAlias",
    "IDD_INPUT_DIALOG": "DialogInput",
    "IDD_PASSWORD_DIALOG": "DialogPassword",
    "IDD_PAGE_MANAGER": "DialogPageManager",
    "IDD_POPUP_CONFIRM": "DialogPopupConfirm",
    "IDD_ADD_TO_POPUP": "DialogAddToPopup",
    "IDD_OPTIONS": "DialogOptions",
    "IDD_REFRESH": "DialogRefresh",
    "IDD_SEARCH_ENGINE": "DialogSearch",
    "IDD_QUICK_KEY": "DialogKey",
    "IDD_GROUP": "DialogGroup",
    "IDD_GROUP_URL": "DialogGroupUrl",
    "IDD_GROUP_SELECT": "DialogGroupSelect",
    "IDD_PROXY": "DialogProxy",
    "IDD_PROXY_INFO": "DialogProxyInfo",
    "IDD_SELECT_PROXY_CATEGORY": "DialogSelectProxy",
    "IDD_FORM_DATA": "DialogFormData",
    "IDD_COLLECTOR": "DialogCollector",
    "IDD_LINK_LIST": "DialogLinkList",
    "IDD_EXTERNAL_TOOLS": "DialogExternal",
    "IDD_CLEAN_ALL": "DialogCleanAll",
    "IDD_SELECT_LANGUAGE": "DialogSelectLang",
    "IDD_GENERAL_PROP": "DialogGeneralProp",
    "IDD_CONFIRM_PROP": "DialogConfirmProp",
    "IDD_START_PROP": "DialogStartProp",
    "IDD_DELETE_PROP": "DialogDeleteProp",
    "IDD_WINDOW_PROP": "DialogWindowProp",
    "IDD_MENU_PROP": "DialogMenuProp",
    "IDD_STATUSBAR_PROP": "DialogStatusBarProp",
    "IDD_COLLECTOR_PROP": "DialogCollectorProp",
    "IDD_SAVE_PROP": "DialogSaveProp",
    "IDD_DOWN_PROP": "DialogDownProp",
    "IDD_FTP_PROP": "DialogFtpProp",
    "IDD_OTHER_PROP": "DialogOtherProp",
    "IDD_GESTURE_PROP": "DialogMouseProp",
    "IDD_MOUSE_PROP": "DialogMouseDragProp",
    "IDD_POPUP_FILTER": "DialogPopupFilter",
    "IDD_URL_FILTER_PROP": "DialogContentFilter",
}
# Dialogs that keep their built-in texts (the About box; the theme page).
UNTRANSLATED_DIALOGS = {"IDD_ABOUTBOX", "IDD_THEME"}


def read_source(name):
    path = os.path.join(ROOT, "res", "lang", name + ".ini.utf8")
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def parse_ini(lines):
    """Sections in order: {section: {key: value}} (values as written, escapes kept)."""
    sections = {}
    current = None
    for n, line in enumerate(lines, 1):
        if not line.strip() or line.startswith(";"):
            continue
        m = re.fullmatch(r"\[(.+)\]", line)
        if m:
            current = sections.setdefault(m.group(1), {})
            continue
        if current is None or "=" not in line:
            raise SystemExit("line %d: not a section or key: %r" % (n, line))
        key, value = line.split("=", 1)
        current[key] = value
    return sections


def language_file_bytes(lines):
    text = "\r\n".join(lines).rstrip("\r\n") + "\r\n"
    return text.encode("gbk")


def write_language_file(lines, path):
    data = language_file_bytes(lines)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    old = open(path, "rb").read() if os.path.exists(path) else None
    if old != data:
        with open(path, "wb") as f:
            f.write(data)
        print("wrote", os.path.relpath(path, ROOT))


# ---- Resources -------------------------------------------------------------------------

def read_defines():
    defines = {}
    res = os.path.join(ROOT, "res")
    for name in sorted(os.listdir(res)):
        if name.endswith(".h"):
            with open(os.path.join(res, name), encoding="utf-8") as f:
                for m in re.finditer(r"^\s*#define\s+(\w+)\s+(\d+)\b", f.read(), re.M):
                    defines[m.group(1)] = int(m.group(2))
    defines.update({"IDOK": 1, "IDCANCEL": 2, "AFX_IDS_APP_TITLE": 57344})
    return defines


def rc_files():
    res = os.path.join(ROOT, "res")
    return [os.path.join(res, n) for n in sorted(os.listdir(res)) if n.endswith(".rc")]


def unquote_rc(s):
    """The text of an rc string literal (without its quotes)."""
    out = []
    i = 0
    while i < len(s):
        c = s[i]
        if c == '"' and i + 1 < len(s) and s[i + 1] == '"':
            out.append('"')
            i += 2
        elif c == "\\" and i + 1 < len(s):
            out.append({"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"'}.get(s[i + 1], "\\" + s[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def ident(token, defines):
    if re.fullmatch(r"\d+", token):
        return int(token)
    return defines.get(token)


def read_resources():
    """({string id: text}, [(menu key, text)] of menu 127, {dialog name: (caption, [(id, text)])})."""
    defines = read_defines()
    strings = {}
    menu = []
    dialogs = {}
    for path in rc_files():
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        i = 0
        while i < len(lines):
            line = lines[i].strip()
            if line == "STRINGTABLE" or line.startswith("STRINGTABLE "):
                i += 1
                while i < len(lines) and lines[i].strip() not in ("END", "}"):
                    m = re.match(r'\s*(\w+)\s*,?\s*"((?:[^"]|"")*)"', lines[i])
                    if m and ident(m.group(1), defines) is not None:
                        strings[ident(m.group(1), defines)] = unquote_rc(m.group(2))
                    i += 1
            m = re.match(r"(\w+)\s+MENU(EX)?\b", line)
            if m and ident(m.group(1), defines) == MAIN_MENU_ID:
                i = read_menu(lines, i + 1, defines, menu)
            m = re.match(r"(\w+)\s+DIALOG(EX)?\b", line)
            if m:
                i = read_dialog(lines, i + 1, defines, dialogs.setdefault(m.group(1), ["", []]))
            i += 1
    return strings, menu, dialogs


def read_dialog(lines, i, defines, out):
    """Reads a dialog's caption and the texts of its controls into out; returns the index of
    its END line."""
    inside = False
    while i < len(lines):
        line = lines[i].strip()
        if not inside:
            m = re.match(r'CAPTION\s+"((?:[^"]|"")*)"', line)
            if m:
                out[0] = unquote_rc(m.group(1))
            if line in ("BEGIN", "{"):
                inside = True
        elif line in ("END", "}"):
            return i
        else:
            m = re.match(r'\w+\s+"((?:[^"]|"")*)"\s*,\s*(-?\w+)', line)
            if m:
                control = -1 if m.group(2) == "-1" else ident(m.group(2), defines)
                if control is not None:
                    out[1].append((control, unquote_rc(m.group(1))))
        i += 1
    return i


def translated_sections():
    """The dialog sections named in TranslateDialog calls of the program's sources."""
    names = set()
    for folder in SOURCE_FOLDERS:
        path = os.path.join(ROOT, folder)
        if not os.path.isdir(path):
            continue
        for name in os.listdir(path):
            if name.endswith(".cpp"):
                with open(os.path.join(path, name), encoding="utf-8", errors="replace") as f:
                    names.update(re.findall(r'TranslateDialog\s*\([^,]+,\s*"(\w+)"', f.read()))
    return names


def read_menu(lines, i, defines, out):
    """Reads one menu block into out as (key, text); returns the index of its last line."""
    stack = []        # positions of the popups on the path
    counters = [0]    # next item position on each level
    while i < len(lines):
        line = lines[i].strip()
        if line in ("BEGIN", "{") or not line or line.startswith("//"):
            i += 1
            continue
        if line in ("END", "}"):
            counters.pop()
            if not stack:
                return i
            stack.pop()
            i += 1
            continue
        m = re.match(r'POPUP\s+"((?:[^"]|"")*)"', line)
        if m:
            position = counters[-1]
            counters[-1] += 1
            stack.append(position)
            out.append(("".join("X%d" % p for p in stack), unquote_rc(m.group(1))))
            counters.append(0)
            i += 1
            continue
        if re.match(r"MENUITEM\s+SEPARATOR", line):
            counters[-1] += 1
            i += 1
            continue
        m = re.match(r'MENUITEM\s+"((?:[^"]|"")*)"\s*,\s*(\w+)', line)
        if m:
            counters[-1] += 1
            command = ident(m.group(2), defines)
            if command is None:
                raise SystemExit("unknown command id %s in menu %d" % (m.group(2), MAIN_MENU_ID))
            if command not in SKIN_COMMANDS:
                out.append((str(command), unquote_rc(m.group(1))))
        i += 1
    return i


def as_string_value(text):
    return text.replace("\r", "\\r").replace("\n", "\\n")


def as_menu_value(text):
    return text.replace("\t", "\\t")


# ---- Checks ----------------------------------------------------------------------------

def check(files):
    problems = []
    gb = files["GB"]
    strings, menu, dialogs = read_resources()
    for sid, text in sorted(strings.items()):
        value = gb.get("StringTable", {}).get(str(sid))
        if value is None:
            problems.append("GB: [StringTable] lacks %d (%s)" % (sid, text))
        elif value != as_string_value(text):
            print("note: GB [StringTable] %d differs from the resource: %r / %r" % (sid, value, text))
    for key, text in menu:
        value = gb.get("MenuMain", {}).get(key)
        if value is None:
            problems.append("GB: [MenuMain] lacks %s (%s)" % (key, text))
        elif value != as_menu_value(text):
            print("note: GB [MenuMain] %s differs from the resource: %r / %r" % (key, value, text))
    reported = set()
    for dialog, (caption, controls) in sorted(dialogs.items()):
        section = DIALOG_SECTIONS.get(dialog)
        if section is None:
            if dialog not in UNTRANSLATED_DIALOGS:
                print("note: dialog %s has no language section in DIALOG_SECTIONS" % dialog)
            continue
        values = gb.get(section)
        if values is None:
            problems.append("GB: [%s] is missing (dialog %s)" % (section, dialog))
            reported.add(section)
            continue
        if caption and "Caption" not in values:
            problems.append("GB: [%s] lacks Caption (%s)" % (section, caption))
        for control, text in controls:
            if control > 9 and text and str(control) not in values:
                problems.append("GB: [%s] lacks %d (%s)" % (section, control, text))
    for section in sorted(translated_sections()):
        if section not in gb and section not in reported:
            problems.append("GB: [%s] is missing (named by a TranslateDialog call)" % section)
    for name, sections in files.items():
        for section, values in sections.items():
            for key, value in values.items():
                if not value:
                    problems.append("%s: [%s] %s is empty" % (name, section, key))
                elif value.endswith("]"):
                    problems.append("%s: [%s] %s ends with ']'" % (name, section, key))
        if name == "GB":
            continue
        for section in gb.keys() | sections.keys():
            mine, theirs = set(sections.get(section, {})), set(gb.get(section, {}))
            for key in sorted(theirs - mine):
                problems.append("%s: [%s] lacks %s" % (name, section, key))
            for key in sorted(mine - theirs):
                problems.append("%s: [%s] has %s, which GB has not" % (name, section, key))
    for p in problems:
        print("error:", p)
    return not problems


def main():
    only_check = "--check" in sys.argv[1:]
    sources = {name: read_source(name) for name, _ in SOURCES}
    files = {name: parse_ini(lines) for name, lines in sources.items()}
    ok = check(files)
    if only_check:
        for name, path in SOURCES:
            old = open(path, "rb").read() if os.path.exists(path) else None
            if old != language_file_bytes(sources[name]):
                print("stale:", os.path.relpath(path, ROOT), "differs from its source; run scripts/make-language.py")
                ok = False
    else:
        for name, path in SOURCES:
            write_language_file(sources[name], path)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
