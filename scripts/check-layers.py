#!/usr/bin/env python3
"""Checks how the source folders stand on each other; prints what is wrong, exits 1 then.

- No include cycle among folders (a folder's subfolders count as the folder).
- The lower floors include nothing above them: platform < common < html < controls < view < tabs,
  then the features, then frame/, then app/. No feature includes frame/ or app/.
- Outside app/ and frame/ nobody names theApp or looks the frame up (g_pMainFrame), and the
  frame's adapters (frame/hosts/) do not either: they reach the frame they were made with;
  nowhere does the product keep a global look-up of its seam (GetViewHost, GetFrameSeam).
- controls/ includes no feature's command ids (res/*_res.h other than its own).
- A service is declared once: no method name is declared (pure virtual) in three or more
  interfaces; what many parts need is the seam's, which their hosts extend, and a peer's
  calls are that peer's interface, handed to the parts that need it.
- A body lives in the folder of its declaration: a method X::f is defined in the folder of the
  header that declares class X, a free function in the folder of the header with its prototype.
  Functions in an unnamed namespace, static functions and classes of a .cpp file are nobody's
  declaration and may live anywhere.
- No folder holds more than 50 source files.
- An empty catch (...) says why in a comment.
"""
import os, re, sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
NOT_PRODUCT = {'tests', 'build', 'cmake', 'data', 'scripts', 'res'}
BASE = ['platform', 'common', 'html', 'controls', 'view', 'tabs']
TOP = ['frame', 'app']
MAX_FILES = 50

def product_folders():
    return sorted(d for d in os.listdir(ROOT)
                  if os.path.isdir(os.path.join(ROOT, d)) and not d.startswith('.')
                  and not d.startswith('build') and d not in NOT_PRODUCT)

def sources(folder):
    for dirpath, _, names in os.walk(os.path.join(ROOT, folder)):
        for name in sorted(names):
            if name.endswith(('.cpp', '.h')):
                yield os.path.join(dirpath, name)

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
EMPTY_CATCH = re.compile(r'catch\s*\(\s*\.\.\.\s*\)\s*\{(\s*)\}')

LEXEMES = re.compile(r'/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)

def without_comments_and_literals(text):
    """The code with comments and the insides of string and character literals removed; the
    lines keep their numbers."""
    def blank(m):
        if m.group(0)[0] in '"\'': return m.group(0)[0] * 2
        return '\n' * m.group(0).count('\n')
    return LEXEMES.sub(blank, text)

def blanked_blocks(text, opening):
    """The text with the insides of every block whose opening brace ends a match of opening
    (a regular expression) blanked, except their line breaks."""
    out = list(text)
    for m in re.finditer(opening, text):
        depth, i = 1, m.end()
        while i < len(text) and depth:
            if text[i] == '{': depth += 1
            elif text[i] == '}': depth -= 1
            if depth and text[i] != '\n': out[i] = ' '
            i += 1
    return ''.join(out)

CLASS_HEAD = re.compile(r'\b(?:class|struct)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{')
PROTOTYPE = re.compile(r'(?:^|[;}\n])\s*(?:template\s*<[^>]*>\s*)?[\w:<>\*&,\s]+?[\s\*&](~?\w+)\s*\([^;{}]*\)\s*(?:const\s*)?;')
METHOD_BODY = re.compile(r'^(?:[\w:<>\*&,]+[ \t\*&]+)*?(\w+)::(~?\w+|operator\S+)\s*\(', re.M)
FREE_BODY = re.compile(r'^((?:[\w:<>\*&,]+[ \t\*&]+)+)(\w+)\s*\([^;{}]*\)\s*(?:const\s*)?\{', re.M)
NOT_FUNCTIONS = {'if', 'while', 'for', 'return', 'switch', 'sizeof', 'defined', 'catch'}

def namespace_scope(text):
    """The text outside every brace block other than a namespace's (class bodies, function
    bodies and initialisers left out)."""
    kept, open_blocks, last = [], [], 0
    for m in re.finditer(r'[{}]', text):
        if all(open_blocks): kept.append(text[last:m.start()])
        if m.group(0) == '{':
            open_blocks.append(re.search(r'\bnamespace\s*\w*\s*$', text[max(0, m.start() - 80):m.start()]) is not None)
        elif open_blocks:
            open_blocks.pop()
        last = m.end()
    if all(open_blocks): kept.append(text[last:])
    return ';'.join(kept)

def misplaced_bodies(folders):
    """The definitions in .cpp files that stand outside the folder of their declaration."""
    classes, functions, codes = {}, {}, {}
    for folder in folders:
        for path in sources(folder):
            code = without_comments_and_literals(open(path, encoding='utf-8', errors='replace').read())
            codes[path] = (folder, code)
            if not path.endswith('.h'): continue
            for m in CLASS_HEAD.finditer(code):
                classes.setdefault(m.group(1), set()).add(folder)
            for m in PROTOTYPE.finditer(namespace_scope(blanked_blocks(code, r'\bnamespace\s*\{'))):
                if m.group(1) not in NOT_FUNCTIONS:
                    functions.setdefault(m.group(1), set()).add(folder)
    problems = []
    for path, (folder, code) in sorted(codes.items()):
        if not path.endswith('.cpp'): continue
        rel = os.path.relpath(path, ROOT).replace(os.sep, '/')
        code = blanked_blocks(code, r'\bnamespace\s*\{')
        own_classes = {m.group(1) for m in CLASS_HEAD.finditer(code)}
        def report(m, name, homes):
            problems.append((rel, code.count('\n', 0, m.start()) + 1, name, ' or '.join(sorted(homes))))
        for m in METHOD_BODY.finditer(code):
            homes = classes.get(m.group(1))
            if homes and folder not in homes and m.group(1) not in own_classes:
                report(m, '%s::%s' % (m.group(1), m.group(2)), homes)
        for m in FREE_BODY.finditer(code):
            if re.match(r'\s*(static|inline\s+static)\b', m.group(1)) or '::' in m.group(1): continue
            homes = functions.get(m.group(2))
            if homes and folder not in homes:
                report(m, m.group(2), homes)
    return ['%s:%d: %s has its body outside %s, the folder of its declaration' % p for p in sorted(problems)]

# ---- Interfaces: a service is declared once --------------------------------------------------

def interface_methods(folders):
    """The pure virtual methods of the product's headers, by class: {class: (header, [names])}."""
    found = {}
    for folder in folders:
        for path in sources(folder):
            if not path.endswith('.h'):
                continue
            text = open(path, encoding='utf-8', errors='replace').read()
            text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
            text = re.sub(r'//[^\n]*', '', text)
            stack, statement = [], []
            for ch in text:
                if ch == '{':
                    head = ''.join(statement).strip()
                    m = re.search(r'\b(?:class|struct)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(?::[^{;()]*)?$', head)
                    stack.append(m.group(1) if m else None)
                    statement = []
                elif ch == '}':
                    if stack:
                        stack.pop()
                    statement = []
                elif ch == ';':
                    s = ''.join(statement).strip()
                    if stack and stack[-1] and 'virtual' in s and re.search(r'=\s*0$', s):
                        m = re.search(r'(~?\w+)\s*\(', s)
                        if m:
                            rel = os.path.relpath(path, ROOT).replace(os.sep, '/')
                            found.setdefault(stack[-1], (rel, []))[1].append(m.group(1))
                    statement = []
                else:
                    statement.append(ch)
    return found

def repeated_services(folders):
    """Problems: a method name declared in three or more interfaces."""
    by_name = {}
    for cls, (header, names) in interface_methods(folders).items():
        for name in set(names):
            by_name.setdefault(name, []).append('%s (%s)' % (cls, header))
    return ['%s is declared in %d interfaces: %s; declare it once and hand the part that offers it'
            % (name, len(where), ', '.join(sorted(where)))
            for name, where in sorted(by_name.items()) if len(where) >= 3]

def main():
    folders = product_folders()
    rank = {f: i for i, f in enumerate(BASE)}
    problems = []
    edges = {f: {} for f in folders}
    for folder in folders:
        dirs = {}
        for path in sources(folder):
            rel = os.path.relpath(path, ROOT).replace(os.sep, '/')
            dirs.setdefault(os.path.dirname(rel), 0)
            dirs[os.path.dirname(rel)] += 1
            text = open(path, encoding='utf-8', errors='replace').read()
            for n, line in enumerate(text.split('\n'), 1):
                m = INCLUDE.match(line)
                if m and '/' in m.group(1):
                    target = m.group(1).split('/')[0]
                    if target in edges and target != folder:
                        edges[folder].setdefault(target, '%s:%d' % (rel, n))
            code = re.sub(r'//[^\n]*', '', text)
            if folder not in ('app', 'frame') and re.search(r'\btheApp\b', code):
                problems.append('%s names theApp' % rel)
            for name in ('GetViewHost', 'GetFrameSeam', 'g_pMainFrame'):
                allowed = folder in ('app', 'frame') and name == 'g_pMainFrame' and not rel.startswith('frame/hosts/')
                if not allowed and re.search(r'\b%s\b' % name, code):
                    problems.append('%s looks the frame up (%s)' % (rel, name))
            if folder == 'controls':
                for n, line in enumerate(text.split('\n'), 1):
                    m = INCLUDE.match(line)
                    if m and re.search(r'(^|/)\w+_res\.h$', m.group(1)) and not m.group(1).endswith('controls_res.h'):
                        problems.append('%s:%d: controls include a feature\'s command ids (%s)' % (rel, n, m.group(1)))
            for m in EMPTY_CATCH.finditer(text):
                line_start = text.rfind('\n', 0, m.start()) + 1
                line_end = text.find('\n', m.end())
                if '//' not in text[line_start:line_end if line_end >= 0 else None] and folder != 'platform':
                    problems.append('%s:%d: an empty catch (...) without a word why'
                                    % (rel, text.count('\n', 0, m.start()) + 1))
        for d, count in dirs.items():
            if count > MAX_FILES:
                problems.append('%s/ holds %d source files (at most %d)' % (d, count, MAX_FILES))
    for a in folders:
        for b, where in edges[a].items():
            low_a, low_b = a in rank, b in rank
            if low_a and (not low_b or rank[b] > rank[a]):
                problems.append('%s includes %s, which stands above it (%s)' % (a, b, where))
            if a not in TOP and b in TOP:
                problems.append('%s includes %s (%s)' % (a, b, where))
            if a == 'frame' and b == 'app':
                problems.append('frame includes app (%s)' % where)
    # Cycles among folders (Tarjan).
    index, low, stack, on, cycles, counter = {}, {}, [], set(), [], [0]
    def visit(v):
        index[v] = low[v] = counter[0]; counter[0] += 1
        stack.append(v); on.add(v)
        for w in edges[v]:
            if w not in index:
                visit(w); low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop(); on.discard(w); group.append(w)
                if w == v: break
            if len(group) > 1: cycles.append(sorted(group))
    sys.setrecursionlimit(10000)
    for f in folders:
        if f not in index: visit(f)
    problems += misplaced_bodies(folders)
    for group in cycles:
        arrows = ['%s -> %s (%s)' % (a, b, edges[a][b]) for a in group for b in edges[a] if b in group]
        problems.append('include cycle among %s: %s' % (', '.join(group), '; '.join(arrows)))
    problems.extend(repeated_services(folders))
    for p in problems:
        print(p)
    return 1 if problems else 0

if __name__ == '__main__':
    sys.exit(main())
