#!/usr/bin/env python3
"""Project-level benchmark of zinthwiz: Apply, Remove and Merge on whole projects.

Generates a synthetic VB project of each requested size in a temporary directory
(standard modules, classes and forms of 300 to 1500 lines, procedures of 5 to 60
lines), writes an error-trapping template of its own, and for each size times:

  copy      cp -r of the project tree: what reading and writing every byte costs
  copy+sync the same copy followed by one sync: the floor, since a run forces what
            it writes to disk before it ends
  apply     Apply on the fresh project
  re-apply  Apply on the rigged project (old blocks out, fresh ones in)
  remove    Remove
  apply-2   Apply on the removed project
  merge     Merge

Each operation is one process, measured with os.wait4 for its wall time, CPU
time and peak resident set, and reported with its ratio to the floor. On the way it checks that every run completed
(exit status 0, no error in the step log) and that the results are right:
Apply twice equals Apply once, Remove gives back the generated text (with the
in-line exits in their re-coded form), Apply after Remove equals the first
Apply, and Merge equals Apply without its fence lines.

  bench/project_bench.py --zinthwiz build/release/zinthwiz [--sizes 10000,100000]

Standard library only; run it by hand on a Release build, never in CI.
"""

import argparse
import difflib
import hashlib
import os
import random
import shutil
import sys
import tempfile
import time

CRLF = b"\r\n"
FENCE_BEGIN = "'+++ Zinth Begin +++"
FENCE_END = "'+++ Zinth End +++"
ENCODING = "cp1252"

# ---------------------------------------------------------------------------
# The template
# ---------------------------------------------------------------------------

TEMPLATE = """\
; Error trapping for the project benchmark: a procedure stack, a trap at the
; end of every procedure and a module-name constant in every module.

[Settings]
Title = Benchmark error trap
ExpandTabSpaces = 4

[AuxModules]
Module=modBenchErr; benchrt.bas

[Macros]
Push = BenchErr_Push BENCH_MODULE, "%ProcID%"
Pop = BenchErr_Pop
ExitLabel = ExitProc_%ProcIDTrue%
TrapLabel = ErrTrap_%ProcIDTrue%

[SkipTriggers]
; Procedures that handle their own errors.
String = On Error Resume Next
String = *On Error GoTo [!E]*

[AltBlockTriggers]
String = *Sub *_Resize(*
String = *Sub *_Paint(*
LineCountLessThan = 4

[Declarations_Block]
' Module name for the procedure stack
%Frame%
Private Const BENCH_MODULE As String = "%ModID%"

[ProcBegin_Block]
%Push%
On Error GoTo %TrapLabel%

[ProcExit_Block]
%Pop%

[ProcEnd_Block]
%ExitLabel%:
%Pop%
Exit %ProcType%
' the trap: record the error with the arguments, then leave
%TrapLabel%:
BenchErr_Trap Err.Number, Err.Description, "%ModID%.%ProcID%", %ArgName%
Resume %ExitLabel%

[ProcBegin_AltBlock]
%Push%
On Error GoTo %TrapLabel%

[ProcExit_AltBlock]
%Pop%

[ProcEnd_AltBlock]
%ExitLabel%:
%Pop%
Exit %ProcType%
%TrapLabel%:
BenchErr_Log Err.Number, "%ModID%.%ProcID%"
Resume %ExitLabel%
"""

RUNTIME_MODULE = """\
Attribute VB_Name = "modBenchErr"
Option Explicit

Private m_asStack() As String
Private m_nDepth As Long

Public Sub BenchErr_Push(ByVal sModule As String, ByVal sProc As String)
    m_nDepth = m_nDepth + 1
    ReDim Preserve m_asStack(1 To m_nDepth)
    m_asStack(m_nDepth) = sModule & "." & sProc
End Sub

Public Sub BenchErr_Pop()
    If m_nDepth > 0 Then m_nDepth = m_nDepth - 1
End Sub

Public Sub BenchErr_Trap(ByVal nNumber As Long, ByVal sText As String, _
                         ByVal sWhere As String, ByVal sArgs As String)
    MsgBox sWhere & ": " & sText & " (" & nNumber & ")" & vbCrLf & sArgs, vbCritical
End Sub

Public Sub BenchErr_Log(ByVal nNumber As Long, ByVal sWhere As String)
    Debug.Print sWhere; nNumber
End Sub
"""

# ---------------------------------------------------------------------------
# The synthetic project
# ---------------------------------------------------------------------------

NOUNS = ["Customer", "Order", "Invoice", "Item", "Account", "Ledger", "Report",
         "Supplier", "Stock", "Price", "Address", "Payment", "Batch", "Shipment",
         "Contact", "Note", "Rate", "Tax", "Period", "Entry"]
VERBS = ["Load", "Save", "Find", "Check", "Build", "Update", "Print", "Post",
         "Close", "Open", "Count", "Format", "Parse", "Reset", "Apply", "Merge",
         "Export", "Import", "Validate", "Compute"]
TYPES = ["Long", "String", "Integer", "Boolean", "Double", "Currency", "Date",
         "Variant", "Object", "Collection"]
PREFIX = {"Long": "n", "Integer": "n", "String": "s", "Boolean": "b",
          "Double": "d", "Currency": "c", "Date": "dt", "Variant": "v",
          "Object": "o", "Collection": "col"}
REMARKS = ["Walk the list once; it's sorted already.",
           "The caller can't pass an empty name here.",
           "Keep the old value: it's needed for the undo.",
           "Prices are in \u20ac (euro) since the last change.",
           "See the note on the r\u00e9sum\u00e9 layout in the manual.",
           "Don't touch the totals before the batch is posted.",
           "TODO: ask whether zero is a valid amount.",
           "Rounded to cents, as the bank's files expect."]
MESSAGES = ["Can't open the file ", "The customer's address is missing: ",
            "Couldn't post the batch ", "Wrong date in the order's header: ",
            "R\u00e9sum\u00e9 not found: ", "Don't know the supplier "]


class Text:
    """A module's lines as generated, and as Remove gives them back after Apply."""

    def __init__(self):
        self.orig = []
        self.removed = []

    def add(self, line, removed=None):
        self.orig.append(line)
        self.removed.extend([line] if removed is None else removed)

    def extend(self, other):
        self.orig.extend(other.orig)
        self.removed.extend(other.removed)


class ProcGen:
    """Writes the body of one procedure."""

    def __init__(self, rnd, exit_stmt, ret_name, arg_names, tf_skipped):
        self.rnd = rnd
        self.exit_stmt = exit_stmt
        self.ret_name = ret_name
        self.arg_names = arg_names
        self.tf_skipped = tf_skipped  # skipped procedures keep their in-line exits
        self.text = Text()
        self.label = None

    def var(self):
        return self.rnd.choice(["nIndex", "nTotal", "nCount", "sText", "bDone"])

    def line(self, ind, s):
        self.text.add(" " * ind + s)

    def inline_exit(self, ind):
        cond = self.rnd.choice(["nCount = 0", "Len(sText) = 0", "bDone",
                                "nIndex > UBound(m_aItems)", "Not m_bReady"])
        comment = self.rnd.choice(["", "", " ' nothing to do"])
        orig = f"{' ' * ind}If {cond} Then {self.exit_stmt}{comment}"
        if self.tf_skipped:
            self.text.add(orig)
        else:
            self.text.add(orig, [f"{' ' * ind}If {cond} Then",
                                 f"{' ' * (ind + 4)}{self.exit_stmt}{comment}",
                                 f"{' ' * ind}End If"])

    def multi_exit(self, ind):
        stmt = self.rnd.choice(["bDone = True", "nCount = 0", "sText = vbNullString"])
        orig = f"{' ' * ind}{stmt}: {self.exit_stmt}"
        if self.tf_skipped:
            self.text.add(orig)
        else:
            self.text.add(orig, [f"{' ' * ind}{stmt}", f"{' ' * ind}{self.exit_stmt}"])

    def statement(self, ind, budget):
        """One statement of at most budget lines; returns the lines used."""
        r = self.rnd
        kind = r.random()
        if budget >= 3 and kind < 0.10:
            self.line(ind, f"If {self.var()} <> 0 Then")
            self.line(ind + 4, self.exit_stmt if r.random() < 0.5 else f"{self.var()} = 0")
            self.line(ind, "End If")
            return 3
        if budget >= 4 and kind < 0.22:
            self.line(ind, f"For nIndex = 1 To {r.randint(2, 99)}")
            self.line(ind + 4, f"nTotal = nTotal + nIndex * {r.randint(2, 9)}")
            self.line(ind + 4, f"If nTotal > {r.randint(100, 9999)} Then Exit For")
            self.line(ind, "Next nIndex")
            return 4
        if budget >= 6 and kind < 0.28:
            self.line(ind, "Select Case nCount")
            self.line(ind + 4, "Case 0")
            self.line(ind + 8, f'sText = "{r.choice(NOUNS).lower()}s: none"')
            self.line(ind + 4, "Case Else")
            self.line(ind + 8, 'sText = CStr(nCount) & " item(s)"')
            self.line(ind, "End Select")
            return 6
        if budget >= 3 and kind < 0.34:
            msg = r.choice(MESSAGES)
            self.line(ind, f'sText = "{msg}" & _')
            self.line(ind + 7, "CStr(nIndex) & vbCrLf & _")
            self.line(ind + 7, "\"Please check the entry's fields.\"")
            return 3
        if kind < 0.42:
            self.inline_exit(ind)
            return 1
        if kind < 0.45:
            self.multi_exit(ind)
            return 1
        if kind < 0.53:
            self.line(ind, "' " + r.choice(REMARKS))
            return 1
        if kind < 0.60:
            msg = r.choice(MESSAGES).replace('"', '""')
            self.line(ind, f'MsgBox "{msg}""" & sText & """.", vbExclamation, App.Title')
            return 1
        if kind < 0.66 and self.arg_names:
            self.line(ind, f"Debug.Print \"{r.choice(self.arg_names)} =\"; "
                           f"{r.choice(self.arg_names)} ' trace")
            return 1
        if kind < 0.70 and budget >= 2 and self.label is None:
            self.label = "Done"
            self.line(ind, f"If nCount > {r.randint(10, 99)} Then GoTo Done")
            return 1
        if kind < 0.74:
            self.line(ind, f"nCount = nCount + {r.randint(1, 9)} ' one more")
            return 1
        if kind < 0.78:
            self.line(ind, f"Call {r.choice(VERBS)}{r.choice(NOUNS)}(nIndex, sText)")
            return 1
        if kind < 0.80:
            self.line(ind, "ReDim Preserve m_aItems(0 To nCount)")
            return 1
        if kind < 0.90:
            self.line(ind, f"sText = sText & \"{r.choice(NOUNS)}'s \" & CStr(nTotal)")
            return 1
        self.line(ind, f"m_nCount = m_nCount + Len(sText) - {r.randint(1, 9)}")
        return 1

    def body(self, n_lines, own_handler):
        """About n_lines lines of body: Dims, statements, a label, a return value."""
        r = self.rnd
        used = 0
        for decl in r.sample(["Dim nIndex As Long", "Dim nTotal As Long",
                              "Dim sText As String", "Dim bDone As Boolean",
                              "Dim nCount As Integer"], k=min(3, max(1, n_lines // 6))):
            self.line(4, decl)
            used += 1
        if own_handler == "resume":
            self.line(4, "On Error Resume Next")
            used += 1
        elif own_handler == "goto":
            self.line(4, "On Error GoTo Failed")
            used += 1
        reserve = (1 if self.ret_name else 0) + (3 if own_handler == "goto" else 0)
        while used < n_lines - reserve - (1 if self.label else 0):
            left = n_lines - reserve - used
            if left >= 5 and r.random() < 0.08:
                block = r.choice([("With m_oCurrent", "End With"),
                                  ("Do While nIndex < m_nCount", "Loop"),
                                  ("If m_bReady Then", "End If")])
                self.line(4, block[0])
                used += 1
                for _ in range(r.randint(1, 3)):
                    used += self.statement(8, max(1, n_lines - reserve - used - 1))
                self.line(4, block[1])
                used += 1
            else:
                used += self.statement(4, max(1, n_lines - reserve - used - 1))
        if self.label:
            self.text.add("Done:")
        if self.ret_name:
            self.line(4, f"{self.ret_name} = {self.var()}")
        if own_handler == "goto":
            self.line(4, self.exit_stmt)
            self.text.add("Failed:")
            self.line(4, 'Debug.Print "Failed: "; Err.Description')
        return self.text


def arg_list(rnd, n_args):
    args, names = [], []
    for i in range(n_args):
        typ = rnd.choice(TYPES)
        name = PREFIX[typ] + rnd.choice(NOUNS) + ("" if i == 0 else str(i))
        names.append(name)
        passing = rnd.choice(["ByVal ", "ByVal ", "ByRef ", ""])
        if i == n_args - 1 and i > 0 and rnd.random() < 0.3 and typ not in ("Object", "Collection"):
            default = {"String": ' = ""', "Boolean": " = False", "Date": "",
                       "Variant": ""}.get(typ, " = 0")
            args.append(f"Optional {passing}{name} As {typ}{default}")
        elif rnd.random() < 0.08:
            args.append(f"{name}() As {typ}")
        else:
            args.append(f"{passing}{name} As {typ}")
    return args, names


def declaration(rnd, scope, kind, name, args, ret_type):
    """A declaration line, now and then continued over two physical lines."""
    head = f"{scope}{kind} {name}("
    tail = ")" + (f" As {ret_type}" if ret_type else "")
    if len(args) >= 2 and rnd.random() < 0.3:
        cut = rnd.randint(1, len(args) - 1)
        first = head + ", ".join(args[:cut]) + ", _"
        return [first, " " * len(head) + ", ".join(args[cut:]) + tail]
    return [head + ", ".join(args) + tail]


def procedure(rnd, name, kind, scope, n_lines, args_override=None, ret_type=None):
    """One procedure: declaration, body, end line."""
    if args_override is not None:
        args, names = args_override
    else:
        args, names = arg_list(rnd, rnd.choice([0, 1, 1, 2, 2, 3, 4]))
    if kind == "Function" and ret_type is None:
        ret_type = rnd.choice(["Long", "String", "Boolean", "Variant", "Object"])
    exit_stmt = "Exit " + kind.split()[0]
    ret_name = name if kind in ("Function", "Property Get") else None
    if ret_type in ("Object", "Collection"):
        ret_name = None  # a Set would be needed; keep the sample simple
    roll = rnd.random()
    own_handler = "resume" if roll < 0.03 else "goto" if roll < 0.06 else None
    text = Text()
    for piece in declaration(rnd, scope, kind, name, args, ret_type):
        text.add(piece)
    gen = ProcGen(rnd, exit_stmt, ret_name, names, own_handler is not None)
    text.extend(gen.body(max(1, n_lines - 2), own_handler))
    text.add("End " + kind.split()[0])
    return text


def proc_length(rnd):
    return int(rnd.triangular(5, 61, 14))


def header_comment(rnd, name):
    text = Text()
    text.add("'" + "-" * 69)
    text.add(f"' {name} - {rnd.choice(VERBS).lower()}s the {rnd.choice(NOUNS).lower()}'s data.")
    text.add("'" + "-" * 69)
    return text


def declarations_standard(rnd, name):
    text = Text()
    text.add(f'Attribute VB_Name = "{name}"')
    text.extend(header_comment(rnd, name))
    text.add("Option Explicit")
    text.add("")
    text.add(f"Private Const MAX_{rnd.choice(NOUNS).upper()}S As Long = {rnd.randint(10, 999)}")
    text.add(f'Public Const APP_KEY As String = "Software\\Bench\\{name}"')
    text.add('Private Declare Function GetTickCount Lib "kernel32" () As Long')
    text.add("")
    text.add(f"Public Type {rnd.choice(NOUNS)}Info")
    text.add("    nID As Long")
    text.add("    sName As String * 40")
    text.add("    cAmount As Currency")
    text.add("End Type")
    text.add("")
    text.add("Private m_aItems() As String")
    text.add("Private m_nCount As Long")
    text.add("Private m_bReady As Boolean")
    text.add("Private m_oCurrent As Object")
    return text


def declarations_class(rnd, name):
    text = Text()
    for line in ["VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1  'True",
                 "  Persistable = 0  'NotPersistable", "  DataBindingBehavior = 0  'vbNone",
                 "  DataSourceBehavior  = 0  'vbNone", "  MTSTransactionMode  = 0  'NotAnMTSObject",
                 "END", f'Attribute VB_Name = "{name}"', "Attribute VB_GlobalNameSpace = False",
                 "Attribute VB_Creatable = True", "Attribute VB_PredeclaredId = False",
                 "Attribute VB_Exposed = False"]:
        text.add(line)
    text.extend(header_comment(rnd, name))
    text.add("Option Explicit")
    text.add("")
    text.add("Public Event Changed(ByVal sWhat As String)")
    text.add("")
    text.add("Private m_aItems() As String")
    text.add("Private m_nCount As Long")
    text.add("Private m_bReady As Boolean")
    text.add("Private m_oCurrent As Object")
    return text


def declarations_form(rnd, name, controls):
    text = Text()
    text.add("VERSION 5.00")
    text.add(f"Begin VB.Form {name} ")
    for line in [f'Caption         =   "{rnd.choice(NOUNS)}\'s details"',
                 "ClientHeight    =   4395", "ClientLeft      =   60",
                 "ClientTop       =   345", "ClientWidth     =   6780",
                 'LinkTopic       =   "Form1"', "ScaleHeight     =   4395",
                 "ScaleWidth      =   6780", "StartUpPosition =   3  'Windows Default"]:
        text.add("   " + line)
    for i, (ctl_type, ctl_name) in enumerate(controls):
        text.add(f"   Begin VB.{ctl_type} {ctl_name} ")
        if ctl_type != "TextBox":
            text.add(f'      Caption         =   "&{ctl_name[3:]}"')
        text.add(f"      Height          =   {rnd.choice([255, 315, 375])}")
        text.add(f"      Left            =   {120 + 1200 * (i % 5)}")
        text.add(f"      TabIndex        =   {i}")
        text.add(f"      Top             =   {120 + 480 * (i // 5)}")
        text.add(f"      Width           =   {rnd.choice([1095, 1215, 2415])}")
        text.add("   End")
    text.add("End")
    for line in [f'Attribute VB_Name = "{name}"', "Attribute VB_GlobalNameSpace = False",
                 "Attribute VB_Creatable = False", "Attribute VB_PredeclaredId = True",
                 "Attribute VB_Exposed = False"]:
        text.add(line)
    text.add("Option Explicit")
    text.add("")
    text.add("Private m_aItems() As String")
    text.add("Private m_nCount As Long")
    text.add("Private m_bReady As Boolean")
    text.add("Private m_oCurrent As Object")
    return text


def form_controls(rnd):
    controls = []
    for i in range(rnd.randint(3, 10)):
        ctl_type, prefix = rnd.choice([("CommandButton", "cmd"), ("TextBox", "txt"),
                                       ("Label", "lbl"), ("CheckBox", "chk")])
        controls.append((ctl_type, f"{prefix}{rnd.choice(NOUNS)}{i}"))
    return controls


def event_procedures(rnd, controls, module_kind):
    """The event handlers of a form or class: name, kind, argument list."""
    if module_kind == "cls":
        return [("Class_Initialize", ([], [])), ("Class_Terminate", ([], []))]
    events = [("Form_Load", ([], [])), ("Form_Resize", ([], [])),
              ("Form_QueryUnload", (["Cancel As Integer", "UnloadMode As Integer"],
                                    ["Cancel", "UnloadMode"]))]
    for ctl_type, ctl_name in controls:
        if ctl_type == "CommandButton":
            events.append((f"{ctl_name}_Click", ([], [])))
        elif ctl_type == "TextBox":
            events.append((f"{ctl_name}_KeyPress", (["KeyAscii As Integer"], ["KeyAscii"])))
    return events


def property_pair(rnd, name):
    """Property Get and Let of one class property: short, often with an exit."""
    typ = rnd.choice(["Long", "String", "Boolean"])
    member = "m_" + PREFIX[typ] + name
    get = Text()
    get.add(f"Public Property Get {name}() As {typ}")
    get.add(f"    {name} = {member}")
    get.add("End Property")
    let = Text()
    arg = PREFIX[typ] + "New"
    let.add(f"Public Property Let {name}(ByVal {arg} As {typ})")
    if rnd.random() < 0.5:
        let.add(f"    If {arg} = {member} Then Exit Property",
                [f"    If {arg} = {member} Then", "        Exit Property", "    End If"])
    let.add(f"    {member} = {arg}")
    let.add('    RaiseEvent Changed("' + name + '")')
    let.add("End Property")
    return [get, let]


def generate_module(seed, index, kind):
    """One module: (file text, text after Apply and Remove, physical line count)."""
    rnd = random.Random(seed * 1000003 + index)
    target = int(rnd.triangular(300, 1500, 700))
    name = {"bas": "modBench", "cls": "clsBench", "frm": "frmBench"}[kind] + f"{index:04d}"
    controls = form_controls(rnd) if kind == "frm" else []
    if kind == "bas":
        text = declarations_standard(rnd, name)
    elif kind == "cls":
        text = declarations_class(rnd, name)
    else:
        text = declarations_form(rnd, name, controls)
    # A comment that introduces the first procedure belongs to the Declarations
    # section: Apply puts its block behind it and Remove leaves one empty line.
    if rnd.random() < 0.3:
        text.add("")
        text.add("' The procedures of " + name + ".", ["' The procedures of " + name + ".", ""])
    else:
        text.add("")
    pending = [] if kind == "bas" else event_procedures(rnd, controls, kind)
    if kind == "bas" and index == 1:
        pending.append(("Main", ([], [])))
    used_names = set()
    n_proc = 0
    while len(text.orig) < target:
        if n_proc > 0:
            text.add("")
            if rnd.random() < 0.4:
                text.add(f"' {rnd.choice(REMARKS)}")
        n_proc += 1
        if pending:
            proc_name, args = pending.pop(0)
            body = procedure(rnd, proc_name, "Sub", "Private " if proc_name != "Main" else "",
                             proc_length(rnd), args_override=args)
            text.extend(body)
            continue
        if kind == "cls" and rnd.random() < 0.25:
            prop = rnd.choice(NOUNS) + str(n_proc)
            get, let = property_pair(rnd, prop)
            text.extend(get)
            text.add("")
            text.extend(let)
            continue
        proc_kind = rnd.choice(["Sub", "Function", "Function", "Sub"])
        proc_name = rnd.choice(VERBS) + rnd.choice(NOUNS)
        while proc_name in used_names:
            proc_name += "X"
        used_names.add(proc_name)
        scope = rnd.choice(["Public ", "Private ", "Private "] + (["Friend "] if kind == "cls" else []))
        text.extend(procedure(rnd, proc_name, proc_kind, scope, proc_length(rnd)))
    return name, text


def encode(lines):
    return CRLF.join(line.encode(ENCODING) for line in lines) + CRLF


def module_kind(index):
    roll = (index * 7919) % 10
    return "bas" if roll < 5 else "cls" if roll < 8 else "frm"


FOLDERS = {"bas": "Modules", "cls": "Classes", "frm": "Forms"}


def generate_project(root, n_lines, seed):
    """Writes the project; returns (line count, {relative path: bytes after Remove}).

    Only the hashes of the texts after Remove are kept, so the generator's memory
    stays small at a million lines too."""
    os.makedirs(root)
    for folder in FOLDERS.values():
        os.makedirs(os.path.join(root, folder))
    project = ["Type=Exe",
               "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#"
               "..\\..\\..\\Windows\\System32\\stdole2.tlb#OLE Automation"]
    expected_removed = {}
    total = 0
    index = 0
    while total < n_lines:
        index += 1
        kind = module_kind(index)
        name, text = generate_module(seed, index, kind)
        rel = os.path.join(FOLDERS[kind], f"{name}.{kind}")
        with open(os.path.join(root, rel), "wb") as f:
            f.write(encode(text.orig))
        expected_removed[rel] = hashlib.sha256(encode(text.removed)).hexdigest()
        total += len(text.orig)
        vb_path = FOLDERS[kind] + "\\" + f"{name}.{kind}"
        project.append(f"Form={vb_path}" if kind == "frm"
                       else f"{'Module' if kind == 'bas' else 'Class'}={name}; {vb_path}")
    project += ['Startup="Sub Main"', 'Title="Bench"', 'Name="Bench"', "MajorVer=1",
                "MinorVer=0", "CompilationType=0", "OptimizationType=0"]
    with open(os.path.join(root, "Bench.vbp"), "wb") as f:
        f.write(encode(project))
    return total, index, expected_removed


# ---------------------------------------------------------------------------
# Running and checking
# ---------------------------------------------------------------------------

BACKUP_DIRS = {"zinthbka", "zinthbkr"}
RUNTIME_FILE = "benchrt.bas"


def project_files(root):
    """Relative paths of the project file and the modules (no backups, no logs)."""
    found = []
    for dirpath, dirnames, filenames in os.walk(root):
        # Backup directories, numbered ones (ZINTHBKA.1, ...) included.
        dirnames[:] = [d for d in dirnames if d.lower().split(".")[0] not in BACKUP_DIRS]
        for name in filenames:
            # The template's runtime module, copied in by Apply, is not one of the project's.
            if dirpath == root and name.lower() == RUNTIME_FILE:
                continue
            if name.lower().endswith((".vbp", ".bas", ".cls", ".frm")):
                found.append(os.path.relpath(os.path.join(dirpath, name), root))
    return sorted(found)


def read(root, rel):
    with open(os.path.join(root, rel), "rb") as f:
        return f.read()


def snapshot(root):
    return {rel: hashlib.sha256(read(root, rel)).hexdigest() for rel in project_files(root)}


def without_fences(data):
    lines = data.split(CRLF)
    kept = [line for line in lines
            if not line.strip().upper().startswith((FENCE_BEGIN.upper().encode(),
                                                    FENCE_END.upper().encode()))]
    return CRLF.join(kept)


def without_merged_marks(data):
    """Merge leaves a "'Merged <begin tag>" line where each chunk's blocks began; the rest is
    the rigged text without its fences."""
    mark = ("'MERGED " + FENCE_BEGIN[1:].upper()).encode()
    return CRLF.join(line for line in data.split(CRLF) if line.strip().upper() != mark)


def gnu_time():
    """/usr/bin/time when it is GNU time (it reports a child's own peak resident set)."""
    path = "/usr/bin/time"
    if not os.access(path, os.X_OK):
        return None
    try:
        with open(os.devnull, "wb") as null:
            pid = os.posix_spawn(path, [path, "-f", "%M", "-o", os.devnull, "true"], os.environ,
                                 file_actions=[(os.POSIX_SPAWN_DUP2, null.fileno(), 2)])
        _, status, _ = os.wait4(pid, 0)
        return path if os.waitstatus_to_exitcode(status) == 0 else None
    except OSError:
        return None


class Runner:
    """Runs one process at a time; returns (exit status, wall s, CPU s, peak RSS KiB).

    The peak resident set comes from GNU time when present. os.wait4 alone is not
    enough: Linux carries the spawning process's own peak across the exec into the
    child's ru_maxrss, so every child would show at least this script's size."""

    def __init__(self, env, log_path, rss_path):
        self.env = env
        self.log_path = log_path
        self.rss_path = rss_path
        self.time = gnu_time()

    def run(self, argv):
        if self.time:
            argv = [self.time, "-f", "%M", "-o", self.rss_path] + argv
        actions = [(os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
                   (os.POSIX_SPAWN_OPEN, 1, self.log_path,
                    os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644),
                   (os.POSIX_SPAWN_DUP2, 1, 2)]
        start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, self.env, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter() - start
        rss = usage.ru_maxrss
        if self.time:
            with open(self.rss_path) as f:
                rss = int(f.read().split()[-1])
        return (os.waitstatus_to_exitcode(status), wall, usage.ru_utime + usage.ru_stime, rss)


def step_log_problems(path, offset):
    """Error and skip lines that the run added to the step log after offset."""
    if not os.path.exists(path):
        return ["no step log written"]
    with open(path, "rb") as f:
        f.seek(offset)
        added = f.read().decode(ENCODING, "replace").splitlines()
    problems = []
    for line in added:
        column = len(line) - len(line[1:].lstrip()) if line.startswith("*") else 99
        # Error, Cancel and Halt events stand left of the Notes (column 10).
        if column < 10 or "Skipping to next module" in line or "Skipping to next rig step" in line \
                or "Unable to" in line:
            problems.append(line.strip())
    return problems


class Checker:
    def __init__(self):
        self.failures = []

    def fail(self, what):
        self.failures.append(what)
        print("  CHECK FAILED: " + what, flush=True)

    def same(self, what, actual, expected, detail=None):
        bad = sorted(rel for rel in set(actual) | set(expected)
                     if actual.get(rel) != expected.get(rel))
        if bad:
            self.fail(f"{what}: {len(bad)} file(s) differ, first {bad[0]}")
            if detail:
                detail(bad[0])
        return not bad


def show_diff(expected_lines, actual_bytes, label):
    actual = actual_bytes.decode(ENCODING).split("\r\n")
    if actual and actual[-1] == "":
        actual.pop()
    diff = list(difflib.unified_diff(expected_lines, actual, "expected", label, lineterm="", n=2))
    for line in diff[:40]:
        print("    " + line)


def bench_size(args, zinthwiz, n_lines, work, template, checker):
    """Generates one project and runs the series on it; returns its figures."""
    size_dir = os.path.join(work, f"size-{n_lines}")
    project_dir = os.path.join(size_dir, "project")
    pristine_dir = os.path.join(size_dir, "pristine")
    os.makedirs(size_dir)
    start = time.perf_counter()
    lines, n_modules, expected_removed = generate_project(project_dir, n_lines, args.seed)
    n_bytes = sum(os.path.getsize(os.path.join(project_dir, rel))
                  for rel in project_files(project_dir))
    print(f"\n{n_lines} lines: generated {lines} lines in {n_modules} modules, "
          f"{n_bytes / 2**20:.1f} MiB, in {time.perf_counter() - start:.1f} s", flush=True)
    if args.repeat > 1:
        shutil.copytree(project_dir, pristine_dir)

    original = snapshot(project_dir)
    vbp = os.path.join(project_dir, "Bench.vbp")
    original_vbp = read(project_dir, "Bench.vbp")
    step_log = os.path.join(project_dir, "zinth_steplog.txt")
    ini = os.path.join(size_dir, "zinth.ini")
    with open(ini, "wb") as f:
        f.write(b"[Setup]\r\nJobLogFileSpec=" + os.path.join(size_dir, "joblog.txt").encode()
                + b"\r\n")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    runner = Runner(env, os.path.join(size_dir, "output.txt"), os.path.join(size_dir, "rss.txt"))
    copy_dir = os.path.join(size_dir, "copy")

    def floor(label, script):
        status, wall, cpu, rss = runner.run(["/bin/sh", "-c", script, "sh", project_dir, copy_dir])
        if status != 0:
            checker.fail(f"{label} exited with {status}")
        shutil.rmtree(copy_dir)
        return (label, wall, cpu, rss)

    def rig(rows, label, switch):
        offset = os.path.getsize(step_log) if os.path.exists(step_log) else 0
        status, wall, cpu, rss = runner.run([zinthwiz, vbp, switch, template, "/INI", ini])
        rows.append((label, wall, cpu, rss))
        print(f"  {label:<9} {wall:8.2f} s  cpu {cpu:6.2f} s  exit {status}", flush=True)
        if status != 0:
            checker.fail(f"{label}: zinthwiz exited with {status}")
        problems = step_log_problems(step_log, offset)
        if problems:
            checker.fail(f"{label}: {len(problems)} error line(s) in the step log, "
                         f"first: {problems[0]}")
        return snapshot(project_dir)

    def removed_diff(rel):
        index = int(rel.split(".")[0][-4:])
        _, text = generate_module(args.seed, index, module_kind(index))
        show_diff(text.removed, read(project_dir, rel), rel)

    def series():
        # The floors: the same tree copied by a process of its own, then the copy followed
        # by one sync, as a run forces its writes to disk once before it ends.
        rows = [floor("copy", 'cp -r "$1" "$2"'),
                floor("copy+sync", 'cp -r "$1" "$2" && sync')]

        applied = rig(rows, "apply", "/APPLY")
        unchanged = [rel for rel in original if rel != "Bench.vbp" and applied[rel] == original[rel]]
        if unchanged:
            checker.fail(f"apply: {len(unchanged)} module(s) unchanged, first {unchanged[0]}")
        if b"modBenchErr" not in read(project_dir, "Bench.vbp"):
            checker.fail("apply: the runtime module is not in the project file")
        merged_expected = {rel: hashlib.sha256(without_fences(read(project_dir, rel))).hexdigest()
                           for rel in applied}

        checker.same("re-apply equals apply", rig(rows, "re-apply", "/APPLY"), applied)

        removed = rig(rows, "remove", "/REMOVE")
        expected = dict(expected_removed)
        expected["Bench.vbp"] = hashlib.sha256(original_vbp).hexdigest()
        checker.same("remove gives back the generated text", removed, expected, removed_diff)

        checker.same("apply after remove equals apply", rig(rows, "apply-2", "/APPLY"), applied)
        rig(rows, "merge", "/MERGE")
        merged = {rel: hashlib.sha256(without_merged_marks(read(project_dir, rel))).hexdigest()
                  for rel in applied}
        checker.same("merge equals apply without fences", merged, merged_expected)
        mark = ("'Merged " + FENCE_BEGIN[1:]).encode()
        unmarked = [rel for rel in original if rel != "Bench.vbp" and mark not in read(project_dir, rel)]
        if unmarked:
            checker.fail(f"merge: {len(unmarked)} module(s) without a merged mark, first {unmarked[0]}")
        return rows

    # With repetitions, each row keeps its best time and its largest resident set.
    best = None
    for repetition in range(args.repeat):
        if repetition > 0:
            shutil.rmtree(project_dir)
            shutil.copytree(pristine_dir, project_dir)
        rows = series()
        best = rows if best is None else [
            (label, min(wall, b[1]), min(cpu, b[2]), max(rss, b[3]))
            for (label, wall, cpu, rss), b in zip(rows, best)]

    if not args.keep:
        shutil.rmtree(size_dir)
    return {"size": n_lines, "lines": lines, "modules": n_modules, "bytes": n_bytes,
            "rows": best, "gnu_time": runner.time is not None}


def print_table(results):
    print(f"\n{'size':>9} {'lines':>9} {'MiB':>5}  {'operation':<9} {'seconds':>8} "
          f"{'cpu s':>7} {'lines/s':>9} {'x copy':>7} {'x floor':>8} {'peak RSS MiB':>12}")
    for result in results:
        rows = result["rows"]
        copy_seconds, sync_seconds = rows[0][1], rows[1][1]
        for label, wall, cpu, rss in rows:
            print(f"{result['size']:>9} {result['lines']:>9} {result['bytes'] / 2**20:>5.1f}  "
                  f"{label:<9} {wall:>8.3f} {cpu:>7.2f} {result['lines'] / wall:>9.0f} "
                  f"{wall / copy_seconds:>7.1f} {wall / sync_seconds:>8.1f} {rss / 1024:>12.1f}")


def print_scaling(results):
    """Time per line and peak memory of each zinthwiz run, side by side over the sizes."""
    if len(results) < 2:
        return
    print("\nScaling: microseconds per source line, wall / CPU, and peak RSS MiB, by size")
    print(f"{'operation':<10}" + "".join(f"{r['size']:>24}" for r in results))
    for i, (label, *_rest) in enumerate(results[0]["rows"]):
        if label.startswith("copy"):
            continue
        cells = []
        for r in results:
            _, wall, cpu, rss = r["rows"][i]
            lines = r["lines"]
            cells.append(f"{wall / lines * 1e6:>7.1f} / {cpu / lines * 1e6:>5.1f}  {rss / 1024:>6.1f}")
        print(f"{label:<10}" + "".join(f"{c:>24}" for c in cells))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--zinthwiz", default=os.path.join(here, "..", "build", "release", "zinthwiz"),
                        help="the program to time (default: build/release/zinthwiz)")
    parser.add_argument("--sizes", default="10000,100000,1000000",
                        help="project sizes in source lines, comma-separated")
    parser.add_argument("--repeat", type=int, default=1,
                        help="run the series this often per size and keep the best times")
    parser.add_argument("--seed", type=int, default=1, help="seed of the generator")
    parser.add_argument("--workdir", default=None, help="where to make the temporary directory")
    parser.add_argument("--keep", action="store_true", help="keep the generated projects")
    args = parser.parse_args()

    zinthwiz = os.path.abspath(args.zinthwiz)
    if not os.access(zinthwiz, os.X_OK):
        sys.exit(f"zinthwiz not found: {zinthwiz} (build it, or pass --zinthwiz)")
    sizes = [int(s) for s in args.sizes.split(",") if s.strip()]
    args.repeat = max(1, args.repeat)

    work = tempfile.mkdtemp(prefix="zinth-project-bench-", dir=args.workdir)
    template_dir = os.path.join(work, "template")
    os.makedirs(template_dir)
    template = os.path.join(template_dir, "bench.rig")
    with open(template, "wb") as f:
        f.write(TEMPLATE.replace("\n", "\r\n").encode(ENCODING))
    with open(os.path.join(template_dir, "benchrt.bas"), "wb") as f:
        f.write(RUNTIME_MODULE.replace("\n", "\r\n").encode(ENCODING))
    print(f"zinthwiz: {zinthwiz}\nwork directory: {work}")
    # Other work on the machine stretches the wall times: say how busy it was.
    print(f"cores: {os.cpu_count()}, load average at start: {os.getloadavg()[0]:.1f}")

    checker = Checker()
    results = []
    try:
        for n_lines in sizes:
            results.append(bench_size(args, zinthwiz, n_lines, work, template, checker))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)

    print(f"\ncores: {os.cpu_count()}, load average at the end: {os.getloadavg()[0]:.1f}")
    print_table(results)
    print_scaling(results)
    if results and not results[0]["gnu_time"]:
        print("\nGNU time (/usr/bin/time) is missing: the peak RSS figures come from os.wait4 and "
              "are at least this script's own size.")
    if checker.failures:
        print(f"\n{len(checker.failures)} check(s) failed")
        return 1
    print("\nAll checks passed: every run completed; apply twice = apply once; remove gives "
          "back the generated text; merge = apply without fences, with a mark where each chunk's blocks were.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
