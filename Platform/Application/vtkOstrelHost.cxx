/*
 * Runs a Tcl/Tk application that loads GUI and logic plug-ins around one shared scene. Initialize
 * starts the interpreter, builds the main window, defines the ::ostrel commands and loads the
 * modules; after it, scripts, the event loop and the screenshot code work on the same interpreter
 * and module list. The script-facing commands get the host as client data and use its members
 * directly. A script's `exit` does not end the process: it sets ExitRequested, which the event
 * loop and error reporting test. Finalize then takes everything down in a fixed order and leaves
 * the plug-in libraries loaded.
 */
#include "vtkOstrelHost.h"

#include "vtkOstrelSceneView.h"

#include "vtkKWApplication.h"
#include "vtkKWUserInterfacePanel.h"
#include "vtkKWWindow.h"
#include "vtkOstrelApplication.h"
#include "vtkOstrelApplicationGUI.h"
#include "vtkOstrelApplicationLogic.h"
#include "vtkOstrelBaseGUITcl.h"
#include "vtkOstrelEditActions.h"
#include "vtkOstrelFileActions.h"
#include "vtkXDOCSceneHistory.h"
#include "vtkOstrelModuleGUI.h"
#include "vtkOstrelModuleLogic.h"
#include "vtkOstrelNavigationActions.h"
#include "vtkOstrelOutputWindow.h"
#ifdef OSTREL_WITH_PYTHON
#include "vtkOstrelPythonBridge.h"
#endif
#include "vtkTclUtil.h"
#include "vtkXDOCAtomicFile.h"
#include "vtkXDOCInputFile.h"
#include "vtkXDOCScene.h"

#include <vtkIntArray.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <tk.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

vtkStandardNewMacro(vtkOstrelHost);

namespace
{
using DescriptionFunction = const char* (*)();
using FactoryFunction = void* (*)();
using TclInitFunction = int (*)(Tcl_Interp*);

// Background errors go to stderr: Tk's default would open a dialog and wait.
// A `bgerror` that the script defines gets them first, as with Tcl's own
// handler (Tk's dialog, which Tcl would auto-load, is not looked for).
const char* StartupScript = R"tcl(
namespace eval ::ostrel {
  variable failures {}
  proc bgerror {message options} {
    if {[info commands ::bgerror] ne ""} {
      set code [catch {uplevel #0 [list ::bgerror $message]} result]
      if {$code == 3} {
        return -code break
      }
      if {$code == 1} {
        puts stderr "bgerror failed to handle background error.\n    Original error: $message\n    Error in bgerror: $result"
      }
      return
    }
    if {[dict exists $options -errorinfo]} {
      puts stderr [dict get $options -errorinfo]
    } else {
      puts stderr $message
    }
  }
}
interp bgerror {} ::ostrel::bgerror
)tcl";

// The host's own packages are announced from their indexes in its library
// folder, so that requiring one of them never makes Tcl source every
// pkgIndex.tcl on auto_path (hundreds in the system's Tcl library folders).
// A broken index is reported as Tcl's own package search reports it.
const char* RegisterPackagesScript = R"tcl(
apply {{libdir} {
  foreach index [glob -nocomplain -directory $libdir -types f */pkgIndex.tcl] {
    set dir [file dirname $index]
    if {[catch {source $index} message]} {
      puts stderr "error reading package index file $index: $message"
    }
  }
}} $::ostrel::libdir
)tcl";

// Resolves links and `..`; a path that cannot be resolved, such as one that does not exist, comes
// back unchanged instead of empty, so callers can go on using it.
std::string RealPath(const std::string& path)
{
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

// Works on the text alone: "/usr/lib/a.so" gives "/usr/lib", "/a.so" gives "/" and "a.so" gives
// ".". The root needs its own case, since cutting at slash 0 would leave an empty string.
std::string DirName(const std::string& path)
{
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
  {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Runs one command whose words are already separated, so Tcl does no substitution or splitting on
// them: a file name with spaces, brackets or `$` arrives as it is. The text returned belongs to
// the interpreter and lasts only until its result changes, which is why callers that need it later
// copy it into a std::string. Status is given only through `code`.
const char* Eval(Tcl_Interp* interp, std::initializer_list<std::string> words, int* code = nullptr)
{
  std::vector<Tcl_Obj*> objv;
  for (const std::string& w : words)
  {
    Tcl_Obj* o = Tcl_NewStringObj(w.data(), static_cast<int>(w.size()));
    // Holds a reference to each word for the whole call, since the command may drop or convert the
    // objects it is given; the loop after the call releases them.
    Tcl_IncrRefCount(o);
    objv.push_back(o);
  }
  int c = Tcl_EvalObjv(interp, static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
  for (Tcl_Obj* o : objv)
  {
    Tcl_DecrRefCount(o);
  }
  if (code)
  {
    *code = c;
  }
  return Tcl_GetStringResult(interp);
}

/** The name of an ELF machine number, as the toolchains name it. */
std::string MachineName(unsigned machine)
{
  switch (machine)
  {
    case EM_X86_64:
      return "x86-64";
    case EM_386:
      return "i386";
    case EM_AARCH64:
      return "aarch64";
    case EM_ARM:
      return "arm";
    case EM_RISCV:
      return "riscv";
    case EM_PPC64:
      return "ppc64";
    case EM_PPC:
      return "ppc";
    case EM_S390:
      return "s390x";
    case EM_MIPS:
      return "mips";
    case EM_LOONGARCH:
      return "loongarch";
    default:
      // A number without a name here is still shown, so 9999 reads "machine 9999".
      return "machine " + std::to_string(machine);
  }
}

#if defined(__x86_64__)
// The target this program is compiled for fixes the value that ElfFileIsWhole compares with a
// plug-in's machine number; EM_NONE switches that comparison off.
const unsigned HostMachine = EM_X86_64;
#elif defined(__aarch64__)
const unsigned HostMachine = EM_AARCH64;
#elif defined(__i386__)
const unsigned HostMachine = EM_386;
#else
const unsigned HostMachine = EM_NONE; // not checked
#endif

/**
 * A plug-in is opened once through the host's opening helper first: what is
 * not a regular file (a FIFO would block dlopen's open for ever, a device
 * be read without end) is refused without blocking.
 *
 * The dynamic loader maps a library's segments straight from the file: a
 * segment that the file does not hold (a copy cut short, a download that
 * stopped) faults with SIGBUS inside dlopen instead of failing. So an ELF
 * file is checked first: it must be built for this machine (dlopen would
 * only say "wrong ELF class" or, through the search for a matching library,
 * "No such file or directory"), and its program header table and every
 * segment's bytes must lie inside the file. Files that are no ELF at all
 * are left to dlopen, which refuses them without mapping anything. False,
 * with the reason, for a file that must not be loaded.
 */
bool ElfFileIsWhole(const std::string& file, std::string& why)
{
  vtkXDOCInputFile f;
  if (!f.Open(file, why))
  {
    // LoadModule passes the reason to Fail, which already names the file. A reason that starts
    // with the file name and a space therefore has the name replaced by "it", with the space kept:
    // "/m/a.so is X" becomes "it is X".
    if (why.compare(0, file.size() + 1, file + " ") == 0)
    {
      why = "it" + why.substr(file.size());
    }
    return false;
  }
  const uint64_t size = f.GetSize();
  Elf64_Ehdr header;
  // Room for e_ident (16 bytes), e_type (2) and e_machine (2): 20 bytes that lie at the same
  // offsets in 32-bit and 64-bit files, so they can be read before the class is known. A file
  // shorter than that counts as no ELF file.
  unsigned char ident[EI_NIDENT + 4] = {};
  if (pread(f.GetDescriptor(), ident, sizeof(ident), 0) != static_cast<ssize_t>(sizeof(ident)) ||
    std::memcmp(ident, ELFMAG, SELFMAG) != 0)
  {
    return true;
  }
  // e_machine follows e_ident and e_type in both classes, in the file's byte order.
  const unsigned machine = ident[EI_DATA] == ELFDATA2MSB ? (unsigned(ident[EI_NIDENT + 2]) << 8) | ident[EI_NIDENT + 3]
                                                         : (unsigned(ident[EI_NIDENT + 3]) << 8) | ident[EI_NIDENT + 2];
  const bool native = ident[EI_CLASS] == ELFCLASS64 && ident[EI_DATA] == ELFDATA2LSB;
  if (HostMachine != EM_NONE && (machine != HostMachine || !native))
  {
    std::string name = MachineName(machine);
    // When the machine number agrees, its name alone would not explain the refusal, so the
    // differing trait is added: a 64-bit big-endian file on an aarch64 host gives "aarch64,
    // big-endian".
    if (machine == HostMachine)
    {
      name += ident[EI_CLASS] == ELFCLASS64 ? ", big-endian" : ", 32-bit";
    }
    why = "built for another machine (" + name + ")";
    return false;
  }
  // The full header is read only now because its layout depends on the class. A 32-bit file gets
  // this far only where HostMachine is EM_NONE, and it is left to dlopen, as is a file too short
  // for the header.
  if (pread(f.GetDescriptor(), &header, sizeof(header), 0) != static_cast<ssize_t>(sizeof(header)) ||
    header.e_ident[EI_CLASS] != ELFCLASS64)
  {
    return true;
  }
  // Sets the reason and returns false, so that a failed check can return its result directly.
  auto beyondTheEnd = [&](const std::string& what, uint64_t end) {
    why = "truncated or damaged ELF file: " + what + " ends at byte " + std::to_string(end) +
      " of a " + std::to_string(size) + "-byte file";
    return false;
  };
  // The table is read below as an array of Elf64_Phdr, so another entry size would put every entry
  // after the first at the wrong offset.
  if (header.e_phnum > 0 && header.e_phentsize != sizeof(Elf64_Phdr))
  {
    why = "damaged ELF file: program header entries of " + std::to_string(header.e_phentsize) +
      " bytes";
    return false;
  }
  const uint64_t tableBytes = uint64_t(header.e_phnum) * sizeof(Elf64_Phdr);
  uint64_t tableEnd = UINT64_MAX;
  // The product cannot overflow, as e_phnum has 16 bits, but the sum can when e_phoff is near the
  // top of the range; a wrapped sum would look small and pass. With e_phoff 64 and 10 entries of
  // 56 bytes the table ends at byte 624, and a file of exactly 624 bytes is accepted. This comes
  // before the table is allocated and read.
  if (__builtin_add_overflow(header.e_phoff, tableBytes, &tableEnd) || tableEnd > size)
  {
    return beyondTheEnd("the program header table", tableEnd);
  }
  std::vector<Elf64_Phdr> segments(header.e_phnum);
  if (tableBytes > 0 &&
    pread(f.GetDescriptor(), segments.data(), tableBytes, static_cast<off_t>(header.e_phoff)) !=
      static_cast<ssize_t>(tableBytes))
  {
    why = "cannot read the program header table";
    return false;
  }
  for (size_t i = 0; i < segments.size(); ++i)
  {
    uint64_t end = UINT64_MAX;
    // Counts p_filesz and not p_memsz: the part of a segment beyond its file bytes is zero-filled
    // memory and need not be in the file. A segment at offset 4096 with 2000 file bytes ends at
    // 6096, so a 5000-byte file is refused here.
    if (__builtin_add_overflow(segments[i].p_offset, segments[i].p_filesz, &end) || end > size)
    {
      return beyondTheEnd("segment " + std::to_string(i), end);
    }
  }
  return true;
}

int IgnoreXError(ClientData cd, XErrorEvent*)
{
  *static_cast<int*>(cd) = 1;
  // Zero tells Tk that the error is dealt with; otherwise it would pass on to the default X
  // handler, which ends the process. The client data is the caller's flag, which tells it that a
  // request failed.
  return 0;
}

// The main window never outgrows the screen's work area (the screen less
// the desktop's panels): its size is capped there, so the module area
// scrolls and the view shrinks instead. The cap allows for what the window
// manager and the menu bar add around the window, measured once it is shown.
const char* FitWindowScript = R"tcl(
namespace eval ::ostrel {
  proc fitWindow {top {measured 0}} {
    lassign [::ostrel::workArea] x y width height
    set aroundX 0
    set aroundY 40
    if {$measured && [regexp {^\d+x\d+([+-]-?\d+)([+-]-?\d+)$} [wm geometry $top] -> gx gy]} {
      set aroundX [expr {max(0, [winfo rootx $top] - $gx)}]
      set aroundY [expr {max(0, [winfo rooty $top] - $gy) + $aroundX}]
      set aroundX [expr {2 * $aroundX}]
    }
    wm maxsize $top [expr {max(200, $width - $aroundX)}] [expr {max(200, $height - $aroundY)}]
    if {!$measured} {
      wm geometry $top +$x+$y
    }
  }
}
)tcl";

// The work area of the screen of @a tkwin: _NET_WORKAREA of its root
// window (desktop 0) when the window manager sets it, else the screen.
void WorkArea(Tk_Window tkwin, long area[4])
{
  Display* display = Tk_Display(tkwin);
  Window root = RootWindowOfScreen(Tk_Screen(tkwin));
  // The whole screen is filled in first, so each early return or rejected property below leaves a
  // usable area.
  area[0] = 0;
  area[1] = 0;
  area[2] = WidthOfScreen(Tk_Screen(tkwin));
  area[3] = HeightOfScreen(Tk_Screen(tkwin));
  // True asks only for an atom that already exists. None means no client has made it, so no window
  // manager can have set the property.
  Atom property = XInternAtom(display, "_NET_WORKAREA", True);
  if (property == None)
  {
    return;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Reads at most four 32-bit items, which are the x, y, width and height of the first desktop. A
  // property of another type, format or length is ignored.
  if (XGetWindowProperty(display, root, property, 0, 4, False, XA_CARDINAL, &type, &format,
        &count, &after, &data) == Success &&
    data && type == XA_CARDINAL && format == 32 && count >= 4)
  {
    // Xlib hands out format-32 data as an array of C long, which has 8 bytes on 64-bit systems, so
    // reading it as 32-bit integers would give wrong values.
    const long* values = reinterpret_cast<const long*>(data);
    // The four values are taken together or not at all, so a position from the property is not
    // mixed with the size of the screen.
    if (values[2] > 0 && values[3] > 0)
    {
      for (int i = 0; i < 4; ++i)
      {
        area[i] = values[i];
      }
    }
  }
  // Stands outside the check above because Xlib may return data even when the property was not of
  // the kind wanted.
  if (data)
  {
    XFree(data);
  }
}

// Gives {x y width height} as a Tcl list, in the order in which ::ostrel::fitWindow takes it
// apart. The area is asked for anew on each call, so a changed panel is noticed the next time the
// window is fitted.
int WorkAreaCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  if (objc != 1)
  {
    Tcl_WrongNumArgs(interp, 1, objv, "");
    return TCL_ERROR;
  }
  Tk_Window main = Tk_MainWindow(interp);
  if (!main)
  {
    return TCL_ERROR;
  }
  long area[4];
  WorkArea(main, area);
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  for (long value : area)
  {
    Tcl_ListObjAppendElement(nullptr, list, Tcl_NewLongObj(value));
  }
  Tcl_SetObjResult(interp, list);
  return TCL_OK;
}
}

vtkOstrelHost::vtkOstrelHost() = default;

std::string vtkOstrelHost::GetLibraryDirectory()
{
  // The folder of the base GUI library the host is linked with: build/lib
  // in the build tree, the installed library folder once installed, wherever
  // the tree was moved. The package indexes and plug-ins lie beside it.
  Dl_info info;
  // Looks up which loaded file contains Ostrelbasegui_Init. The file's own links are resolved
  // before its folder is taken, so a link to the library in some other folder still leads to the
  // real library folder.
  if (dladdr(reinterpret_cast<void*>(&Ostrelbasegui_Init), &info) && info.dli_fname)
  {
    return RealPath(DirName(RealPath(info.dli_fname)));
  }
  // Fallback when the lookup gives no file name: for a program at /opt/x/bin/prog this is
  // /opt/x/lib.
  return RealPath(DirName(RealPath("/proc/self/exe")) + "/../lib");
}

vtkOstrelHost::~vtkOstrelHost()
{
  // Does nothing if the owner has already called Finalize, so both ways of ending the host can be
  // used together.
  this->Finalize();
}

// Must succeed before the other methods that use the interpreter or the GUI are called. Returns 1
// when the host is ready and 0 when a step failed, with the reason on stderr; what was made before
// the failure stays in the members, and Finalize releases it. A module that cannot be loaded is no
// failure of this method: Fail records it and the start goes on.
int vtkOstrelHost::Initialize(const char* argv0, const std::vector<std::string>& moduleDirs)
{
  // Has to come before the first interpreter is created, since it sets up Tcl's own library and
  // encodings.
  Tcl_FindExecutable(argv0);
  this->Interp = Tcl_CreateInterp();
  if (Tcl_Init(this->Interp) != TCL_OK)
  {
    std::fprintf(stderr, "ostrel: cannot start Tcl: %s\n", Tcl_GetStringResult(this->Interp));
    return 0;
  }
  if (Tk_Init(this->Interp) != TCL_OK)
  {
    std::fprintf(stderr, "ostrel: cannot start Tk: %s\n", Tcl_GetStringResult(this->Interp));
    return 0;
  }
  vtkKWApplication::SetMainInterp(this->Interp);
  // Replaces Tcl's own `exit`, which would end the process at once without Finalize. It is in
  // place before the host's first script runs.
  Tcl_CreateObjCommand(this->Interp, "exit", &vtkOstrelHost::ExitCommand, this, nullptr);
  // Also creates the ::ostrel namespace, which must exist before a variable such as
  // ::ostrel::libdir can be set in it.
  if (Tcl_EvalEx(this->Interp, StartupScript, -1, TCL_EVAL_GLOBAL) != TCL_OK)
  {
    return this->ReportError(TCL_ERROR) == TCL_OK;
  }

  this->LibDir = vtkOstrelHost::GetLibraryDirectory();
  Eval(this->Interp, { "lappend", "::auto_path", this->LibDir });
  // RegisterPackagesScript reads this variable, so it has to be set first.
  Tcl_SetVar(this->Interp, "::ostrel::libdir", this->LibDir.c_str(), TCL_GLOBAL_ONLY);
  if (Tcl_EvalEx(this->Interp, RegisterPackagesScript, -1, TCL_EVAL_GLOBAL) != TCL_OK)
  {
    return this->ReportError(TCL_ERROR) == TCL_OK;
  }

  if (Ostrelbasegui_Init(this->Interp) != TCL_OK)
  {
    std::fprintf(stderr, "ostrel: cannot start the base GUI package: %s\n", Tcl_GetStringResult(this->Interp));
    return 0;
  }
  // The tracking package is optional: the host runs without it.
  int code = TCL_OK;
  // The packages announced above can be found now. The outcome is kept as "1" or "0" in
  // ::ostrel::trk for scripts to test, and the reset clears the error text that a failed require
  // leaves behind.
  Eval(this->Interp, { "package", "require", "TRK", "5.6" }, &code);
  Tcl_SetVar(this->Interp, "::ostrel::trk", code == TCL_OK ? "1" : "0", TCL_GLOBAL_ONLY);
  Tcl_ResetResult(this->Interp);

  this->Application = vtkOstrelApplication::New();
  this->Scene = vtkXDOCScene::New();
  this->ApplicationLogic = vtkOstrelApplicationLogic::New();
  // The logic gets the scene first, and the GUI then gets the application, the logic and the scene
  // before BuildGUI, so all of them are in place while the widgets are made.
  this->ApplicationLogic->SetAndObserveXDOCScene(this->Scene);
  this->ApplicationGUI = vtkOstrelApplicationGUI::New();
  this->ApplicationGUI->SetApplication(this->Application);
  this->ApplicationGUI->SetApplicationLogic(this->ApplicationLogic);
  this->ApplicationGUI->SetXDOCScene(this->Scene);
  this->ApplicationGUI->BuildGUI();
  vtkKWWindow* window = this->ApplicationGUI->GetMainOstrelWindow();
  if (!window)
  {
    std::fprintf(stderr, "ostrel: cannot create the main window\n");
    return 0;
  }
  // From here the output window knows the GUI; Finalize takes the pointer away again before the
  // GUI is deleted.
  if (auto* output = vtkOstrelOutputWindow::SafeDownCast(vtkOutputWindow::GetInstance()))
  {
    output->SetApplicationGUI(this->ApplicationGUI);
  }
  // The 3D view of the scene, in the main window's view area.
  Ostrelsceneview_Init(this->Interp);
  this->View = vtkOstrelSceneView::New();
  this->View->SetXDOCScene(this->Scene);
  // The view is created inside a widget whose name the GUI supplies, so this has to follow
  // BuildGUI.
  this->View->Create(this->ApplicationGUI->GetViewWidgetName());
  std::string top = window->GetWidgetName();
  Eval(this->Interp, { "wm", "withdraw", "." });
  // The window's close button takes the same path as a script's `exit`, so ExitCommand sets the
  // flag and the normal teardown follows. The line before hides Tk's root window.
  Eval(this->Interp, { "wm", "protocol", top, "WM_DELETE_WINDOW", "exit" });
  Tcl_CreateObjCommand(this->Interp, "::ostrel::workArea", WorkAreaCommand, nullptr, nullptr);
  if (Tcl_EvalEx(this->Interp, FitWindowScript, -1, TCL_EVAL_GLOBAL) != TCL_OK)
  {
    return this->ReportError(TCL_ERROR) == TCL_OK;
  }
  // The first fitting runs before the window is shown and allows 0 by 40 pixels for the
  // surroundings: a work area of 1920 by 1050 caps the window at 1920 by 1010. After mapping, the
  // real offsets count: with a border of 2 and 50 pixels above the contents, it takes 4 from the
  // width and 52 from the height. The binding compares %W with the toplevel because a toplevel's
  // bindings also fire for the widgets inside it.
  Eval(this->Interp, { "::ostrel::fitWindow", top });
  // Once shown, what the window manager and the menu bar add is known.
  Eval(this->Interp, { "bind", top, "<Map>",
    "if {\"%W\" eq \"" + top + "\"} {::ostrel::fitWindow %W 1}" });
  // Wraps the objects made so far, so it comes after the view, and before the modules, whose code
  // may use these names while it is loaded.
  this->DefineTclNames();
  this->FileActions = vtkOstrelFileActions::New();
  this->FileActions->Install(this->Interp, this->Scene, this->ApplicationGUI);
  this->FileActions->SetSceneHistory(this->ApplicationLogic->GetSceneHistory());
  this->EditActions = vtkOstrelEditActions::New();
  this->EditActions->Install(this->Interp, this->ApplicationLogic->GetSceneHistory(), this->ApplicationGUI);
  this->Navigation = vtkOstrelNavigationActions::New();
  this->Navigation->Install(this->Interp, this->Scene, this->ApplicationGUI, this->ApplicationLogic);

  // Modules come last because LoadModule hands them the scene, the logic and the GUI. Folders are
  // taken in the order given, so of two modules with the same name the one from the earlier folder
  // is kept.
  for (const std::string& dir : moduleDirs)
  {
    this->LoadModules(dir);
  }
  this->Navigation->WatchRegistration();
  // Counts only the modules that were accepted: 0 gives "0 modules loaded." and 1 gives "1 module
  // loaded."
  std::string ready = std::to_string(this->Modules.size()) +
    (this->Modules.size() == 1 ? " module loaded." : " modules loaded.");
  this->ApplicationGUI->SetStatusText(ready.c_str());
  // What the modules put into the scene is no change of the operator's.
  this->FileActions->SetSceneChanged(false);
  return 1;
}

// Publishes the host's objects as Tcl variables and its operations as commands. The commands carry
// `this` as client data, so they must not outlive the host; they go with the interpreter in
// Finalize.
void vtkOstrelHost::DefineTclNames()
{
  this->SetObjectVariable("::ostrel::app", this->Application, "vtkOstrelApplication");
  this->SetObjectVariable("::ostrel::scene", this->Scene, "vtkXDOCScene");
  this->SetObjectVariable("::ostrel::view", this->View, "vtkOstrelSceneView");
  this->SetObjectVariable("::ostrel::applogic", this->ApplicationLogic, "vtkOstrelApplicationLogic");
  this->SetObjectVariable("::ostrel::appgui", this->ApplicationGUI, "vtkOstrelApplicationGUI");
  this->SetObjectVariable(
    "::ostrel::mainwindow", this->ApplicationGUI->GetMainOstrelWindow(), "vtkKWWindow");
  Tcl_CreateObjCommand(this->Interp, "::ostrel::modules", &vtkOstrelHost::ModulesCommand, this, nullptr);
  Tcl_CreateObjCommand(this->Interp, "::ostrel::module", &vtkOstrelHost::ModuleCommand, this, nullptr);
  Tcl_CreateObjCommand(this->Interp, "::ostrel::enter", &vtkOstrelHost::EnterCommand, this, nullptr);
  Tcl_CreateObjCommand(this->Interp, "::ostrel::current", &vtkOstrelHost::CurrentCommand, this, nullptr);
  Tcl_CreateObjCommand(this->Interp, "::ostrel::status", &vtkOstrelHost::StatusCommand, this, nullptr);
  Tcl_CreateObjCommand(
    this->Interp, "::ostrel::screenshot", &vtkOstrelHost::ScreenshotCommand, this, nullptr);
}

void vtkOstrelHost::SetObjectVariable(const char* variable, vtkObject* object, const char* className)
{
  // VTK leaves the object's Tcl command name in the interpreter's result. It is copied before the
  // reset, and scripts then call methods through the variable, as in `$::ostrel::scene`.
  vtkTclGetObjectFromPointer(this->Interp, object, className);
  std::string name = Tcl_GetStringResult(this->Interp);
  Tcl_ResetResult(this->Interp);
  Tcl_SetVar(this->Interp, variable, name.c_str(), TCL_GLOBAL_ONLY);
}

// Reports a refused plug-in in three places: stderr, Failures and the Tcl list ::ostrel::failures.
// It does not stop the loading of others; the caller decides what to return.
void vtkOstrelHost::Fail(const std::string& file, const std::string& reason)
{
  std::string line = "ostrel: cannot load module " + file + ": " + reason;
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  this->Failures.push_back(line);
  if (this->Interp)
  {
    // TCL_LIST_ELEMENT quotes the line, so a message full of spaces becomes one element of the
    // list and not one element per word.
    Tcl_SetVar(this->Interp, "::ostrel::failures", line.c_str(),
      TCL_GLOBAL_ONLY | TCL_APPEND_VALUE | TCL_LIST_ELEMENT);
  }
}

// Takes either a folder, of which the plug-ins directly inside are loaded, or the path of a single
// plug-in, which may have any extension. Each failure goes to Fail and the method returns nothing.
void vtkOstrelHost::LoadModules(const std::string& path)
{
  struct stat st;
  if (stat(path.c_str(), &st) != 0)
  {
    this->Fail(path, std::strerror(errno));
    return;
  }
  if (!S_ISDIR(st.st_mode))
  {
    this->LoadModule(path);
    return;
  }
  DIR* dir = opendir(path.c_str());
  if (!dir)
  {
    this->Fail(path, std::strerror(errno));
    return;
  }
  std::vector<std::string> files;
  while (dirent* e = readdir(dir))
  {
    std::string name = e->d_name;
    // Only names that end in ".so" with something before it count: "a.so" is taken, while ".so"
    // and "liba.so.1" are not.
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0)
    {
      files.push_back(path + "/" + name);
    }
  }
  closedir(dir);
  // readdir has no fixed order. Sorting makes the load order repeatable, and that order decides
  // which of two modules with the same name is kept and which one EnterFirstModuleIfNone shows.
  // The comparison is by bytes, so "B.so" comes before "a.so".
  std::sort(files.begin(), files.end());
  for (const std::string& f : files)
  {
    this->LoadModule(f);
  }
}

// Matches the name, the short name or the GUI name exactly, case included, and gives null when
// nothing matches. The pointer leads into the Modules vector, so it must not be kept across the
// loading of another module, which can move the elements.
vtkOstrelHost::Module* vtkOstrelHost::FindModule(const char* name)
{
  if (!name)
  {
    return nullptr;
  }
  for (Module& m : this->Modules)
  {
    const vtkOstrelModuleDescription& d = m.Description;
    if (d.Name == name || d.ShortName == name || d.GUIName == name)
    {
      return &m;
    }
  }
  return nullptr;
}

// Loads one plug-in in stages and returns 1 once it is listed in Modules, or 0 after a call to
// Fail. Until the module's Tcl init function is called, a refused library is closed again; after
// that point it stays loaded even on failure. Keep that boundary in mind when adding a check:
// those that need only the exports belong before it.
int vtkOstrelHost::LoadModule(const std::string& file)
{
  struct stat st;
  if (stat(file.c_str(), &st) != 0)
  {
    this->Fail(file, std::strerror(errno));
    return 0;
  }
  std::string damaged;
  if (!ElfFileIsWhole(file, damaged))
  {
    this->Fail(file, damaged);
    return 0;
  }
  // RTLD_NOW makes an unresolved symbol fail here, with a message, and not at the first call into
  // the module. RTLD_LOCAL keeps the plug-ins apart, since they all export the same function
  // names; the dlsym calls below look in this handle.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
  {
    const char* error = dlerror();
    std::string why = error ? error : "dlopen failed";
    // dlerror names the file first; the failure line names it already.
    if (why.compare(0, file.size() + 2, file + ": ") == 0)
    {
      why = why.substr(file.size() + 2);
    }
    this->Fail(file, why);
    return 0;
  }
  auto describe = reinterpret_cast<DescriptionFunction>(dlsym(handle, "GetLoadableModuleDescription"));
  if (!describe)
  {
    this->Fail(file, "missing export GetLoadableModuleDescription");
    dlclose(handle);
    return 0;
  }
  Module m;
  m.File = file;
  m.Handle = handle;
  std::string error;
  if (!vtkOstrelModuleDescription::Parse(describe(), m.Description, error))
  {
    this->Fail(file, "bad description: " + error);
    dlclose(handle);
    return 0;
  }
  const vtkOstrelModuleDescription& d = m.Description;
  // All three names share one space, because FindModule accepts any of them: a short name equal to
  // another module's GUI name is refused too. Without this, a lookup would reach only the module
  // loaded first.
  if (this->FindModule(d.Name.c_str()) || this->FindModule(d.ShortName.c_str()) ||
    this->FindModule(d.GUIName.c_str()))
  {
    this->Fail(file, "a module named \"" + d.Name + "\" is already loaded");
    dlclose(handle);
    return 0;
  }
  // The factories are looked up before anything of the module runs, so a
  // plug-in that lacks one leaves no Tcl commands behind.
  auto newGUI = reinterpret_cast<FactoryFunction>(dlsym(handle, "GetLoadableModuleGUI"));
  auto newLogic = reinterpret_cast<FactoryFunction>(dlsym(handle, "GetLoadableModuleLogic"));
  // The init function is optional. An empty TclInitName leaves the pointer null and is not an
  // error, while a name that the library does not export is reported as missing.
  TclInitFunction tclInit = nullptr;
  if (!d.TclInitName.empty())
  {
    tclInit = reinterpret_cast<TclInitFunction>(dlsym(handle, d.TclInitName.c_str()));
  }
  std::string missing = !newGUI ? "GetLoadableModuleGUI"
    : !newLogic                 ? "GetLoadableModuleLogic"
    : (!d.TclInitName.empty() && !tclInit) ? d.TclInitName
                                           : std::string();
  if (!missing.empty())
  {
    this->Fail(file, "missing export " + missing);
    dlclose(handle);
    return 0;
  }

  this->ApplicationGUI->SetStatusText(d.Message.c_str());
  // Draws the module's message before the slow part starts. `idletasks` does the pending redraws
  // without handling clicks or keys, so the user cannot start anything in the middle of a load.
  Eval(this->Interp, { "update", "idletasks" });
  if (tclInit && tclInit(this->Interp) != TCL_OK)
  {
    // The module's code may be referenced by what the init registered: keep it loaded.
    this->Fail(file, d.TclInitName + " failed: " + Tcl_GetStringResult(this->Interp));
    Tcl_ResetResult(this->Interp);
    return 0;
  }

  // The factories return void*, and the pointer is taken as a vtkObjectBase*, so a plug-in must
  // return exactly that pointer type. Only after this can SafeDownCast check the real class; it
  // gives null for a wrong class as well as for a null object.
  vtkObjectBase* guiObject = static_cast<vtkObjectBase*>(newGUI());
  vtkObjectBase* logicObject = static_cast<vtkObjectBase*>(newLogic());
  m.GUI = vtkOstrelModuleGUI::SafeDownCast(guiObject);
  m.Logic = vtkOstrelModuleLogic::SafeDownCast(logicObject);
  if (!m.GUI || !m.Logic)
  {
    // The reason is put together before the objects are deleted, since it asks them for their
    // class names. Both are then released, whichever of the two was wrong.
    std::string why = !m.GUI
      ? std::string("GetLoadableModuleGUI gave ") + (guiObject ? guiObject->GetClassName() : "null") +
        ", not a vtkOstrelModuleGUI"
      : std::string("GetLoadableModuleLogic gave ") +
        (logicObject ? logicObject->GetClassName() : "null") + ", not a vtkOstrelModuleLogic";
    if (guiObject)
    {
      guiObject->Delete();
    }
    if (logicObject)
    {
      logicObject->Delete();
    }
    this->Fail(file, why);
    return 0;
  }

  // The logic is given its scene, name and folder before the GUI receives it, so the GUI gets a
  // logic that is ready. The folder is that of the real file, even when the plug-in was reached
  // through a link.
  m.Logic->SetApplicationLogic(this->ApplicationLogic);
  m.Logic->SetAndObserveXDOCScene(this->Scene);
  m.Logic->SetModuleName(d.Name.c_str());
  m.Logic->SetModuleLibDirectory(DirName(RealPath(file)).c_str());
  m.GUI->SetGUIName(d.Name.c_str());
  m.GUI->SetModuleLogic(m.Logic);
  m.GUI->SetApplication(this->Application);
  m.GUI->SetApplicationGUI(this->ApplicationGUI);
  vtkKWUserInterfacePanel* panel = this->ApplicationGUI->CreateModulePanel(d.GUIName.c_str());
  m.GUI->SetUIPanel(panel);
  // Drops the reference that came with CreateModulePanel once the module's GUI has been given the
  // panel. A null panel is passed on but not deleted.
  if (panel)
  {
    panel->Delete();
  }
  m.GUI->SetAndObserveXDOCScene(this->Scene);
  // The list of further scene events is optional: null leaves the plain scene observation set just
  // before. A list that is given belongs to this method, which releases it.
  if (vtkIntArray* events = m.GUI->NewObservableEvents())
  {
    m.GUI->SetAndObserveXDOCSceneEvents(this->Scene, events);
    events->Delete();
  }
  // Observers are added last because they attach to widgets that BuildGUI makes.
  m.GUI->Init();
  m.GUI->BuildGUI();
  m.GUI->AddGUIObservers();

  std::vector<std::string> aliases = { d.Name, d.ShortName };
  // The GUI name is the key under which the module can be selected, which is why the code that
  // enters a module first turns any other name into it. The aliases cover the other two names.
  this->ApplicationGUI->AddModule(m.GUI, d.GUIName.c_str(), &aliases);
  // The module can be found by FindModule, and so by ::ostrel::module, only from here on; code run
  // by its own Init or BuildGUI does not find it yet. The copy in Modules now owns the GUI and
  // logic references, which ReleaseModule gives back.
  this->Modules.push_back(m);
  return 1;
}

// The GUI goes before the logic it was given in LoadModule. Clearing the pointers makes a second
// call harmless, and the library handle is left open on purpose.
void vtkOstrelHost::ReleaseModule(Module& m)
{
  if (m.GUI)
  {
    m.GUI->Delete();
    m.GUI = nullptr;
  }
  if (m.Logic)
  {
    m.Logic->Delete();
    m.Logic = nullptr;
  }
}

// Sets argv, argc and argv0 as tclsh does. argv is built as a real list, so an argument with
// spaces stays one element: the arguments "a b" and "c" give an argc of 2. The program name is not
// part of argv.
void vtkOstrelHost::SetArguments(const std::string& argv0, const std::vector<std::string>& args)
{
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  for (const std::string& a : args)
  {
    Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(a.data(), static_cast<int>(a.size())));
  }
  Tcl_SetVar2Ex(this->Interp, "argv", nullptr, list, TCL_GLOBAL_ONLY);
  Tcl_SetVar2Ex(this->Interp, "argc", nullptr, Tcl_NewIntObj(static_cast<int>(args.size())), TCL_GLOBAL_ONLY);
  Tcl_SetVar(this->Interp, "argv0", argv0.c_str(), TCL_GLOBAL_ONLY);
}

// Turns the outcome of an evaluation into TCL_OK or TCL_ERROR and prints the error. ExitCommand
// unwinds the running script by returning an error, so once an exit is requested the result counts
// as success and nothing is printed.
int vtkOstrelHost::ReportError(int code)
{
  if (code == TCL_OK || this->ExitRequested)
  {
    return TCL_OK;
  }
  // errorInfo holds the message together with the Tcl call trace; the bare result is used only
  // when that variable is not set.
  const char* info = Tcl_GetVar(this->Interp, "::errorInfo", TCL_GLOBAL_ONLY);
  std::fprintf(stderr, "%s\n", info ? info : Tcl_GetStringResult(this->Interp));
  std::fflush(stderr);
  return TCL_ERROR;
}

int vtkOstrelHost::EvaluateFile(const std::string& file)
{
  return this->ReportError(Tcl_EvalFile(this->Interp, file.c_str()));
}

int vtkOstrelHost::EvaluateText(const std::string& text)
{
  return this->ReportError(Tcl_EvalEx(this->Interp, text.c_str(), -1, TCL_EVAL_GLOBAL));
}

// Has to run before the test scripts. The trace adds up the failures at each cleanupTests call, so
// two test files with 1 and 2 failed tests leave 3 in ::ostrel::testFailures, which TestExitCode
// reads.
void vtkOstrelHost::PrepareTestRun()
{
  // cleanupTests resets the counts it prints: read them on the way in.
  this->EvaluateText(R"tcl(
package require tcltest 2.5
namespace eval ::ostrel { variable testFailures 0 }
trace add execution ::tcltest::cleanupTests enter {apply {args {
  incr ::ostrel::testFailures $::tcltest::numTests(Failed)
}}}
)tcl");
}

int vtkOstrelHost::TestExitCode()
{
  const char* failures = Tcl_GetVar(this->Interp, "::ostrel::testFailures", TCL_GLOBAL_ONLY);
  // A missing variable means that PrepareTestRun did not get as far as setting it, for instance
  // because tcltest could not be loaded; that gives 1, the same as failed tests.
  return (failures && std::atoi(failures) == 0) ? 0 : 1;
}

// Accepts any of a module's three names. An unknown name changes nothing in the window, and the
// message lists the names that would have worked.
int vtkOstrelHost::EnterModule(const std::string& name)
{
  Module* m = this->FindModule(name.c_str());
  if (!m)
  {
    std::string names;
    for (const Module& loaded : this->Modules)
    {
      names += (names.empty() ? "" : ", ") + loaded.Description.Name;
    }
    std::fprintf(stderr, "ostrel: no module named \"%s\" (loaded: %s)\n", name.c_str(),
      names.empty() ? "none" : names.c_str());
    return 0;
  }
  this->ApplicationGUI->SelectModule(m->Description.GUIName.c_str());
  return 1;
}

int vtkOstrelHost::OpenScene(const std::string& file)
{
  int code = TCL_OK;
  // Goes through the Tcl command, so opening a scene from here does the same as a script that
  // calls it. The result is copied because it is the error text when the command fails.
  std::string result = Eval(this->Interp, { "::ostrel::openScene", file }, &code);
  if (code != TCL_OK)
  {
    std::fprintf(stderr, "ostrel: cannot open scene %s: %s\n", file.c_str(), result.c_str());
    return 0;
  }
  Tcl_ResetResult(this->Interp);
  return 1;
}

void vtkOstrelHost::EnterFirstModuleIfNone()
{
  // Leaves a module that is already shown alone. Otherwise the first one loaded is selected, and
  // nothing happens when no module was loaded.
  if (this->ApplicationGUI && !this->ApplicationGUI->GetSelectedModule() && !this->Modules.empty())
  {
    this->ApplicationGUI->SelectModule(this->Modules.front().Description.GUIName.c_str());
  }
}

void vtkOstrelHost::RunEventLoop()
{
  // The conditions are tested between events, so an `exit` inside a handler ends the loop as soon
  // as that event is done. The GUI is tested before its window is asked for.
  while (!this->ExitRequested && this->ApplicationGUI &&
    this->ApplicationGUI->GetMainOstrelWindow()->IsCreated())
  {
    // With no flags this sleeps until there is an event and handles it, so an idle program uses no
    // processor time.
    Tcl_DoOneEvent(0);
  }
}

namespace
{
// Tk's photo formats that the host writes, by the extension that names them.
const char* ScreenshotFormat(const std::string& file)
{
  // Searching for a dot or a slash finds whichever comes last, so a dot in a folder name is not
  // taken for an extension: "/tmp/a.d/shot" has none, while "shot.PNG" gives "png" after the
  // change to lower case.
  std::string::size_type dot = file.find_last_of("./");
  std::string extension = dot == std::string::npos || file[dot] != '.' ? "" : file.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
    [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == "png" ? "png" : extension == "ppm" ? "ppm" : nullptr;
}
}

// An empty string means that the name can be used. It needs no window and no host object, so a bad
// name can be turned down before any work is done.
std::string vtkOstrelHost::ScreenshotFormatProblem(const std::string& file)
{
  if (file.empty())
  {
    return "no file name";
  }
  if (!ScreenshotFormat(file))
  {
    return "\"" + file + "\" names no picture format the host writes (.png or .ppm)";
  }
  return std::string();
}

// Reads the window's pixels from the X server, copies them into a Tk photo, has Tk encode them and
// writes the result. What is on the screen is what gets saved, so the window must be shown, and
// its parts beyond the screen's edge are left out. Returns 0 after a message on stderr, or without
// one when an exit was requested during the update.
int vtkOstrelHost::TakeScreenshot(const std::string& file)
{
  std::string formatProblem = vtkOstrelHost::ScreenshotFormatProblem(file);
  if (!formatProblem.empty())
  {
    std::fprintf(stderr, "ostrel: screenshot: %s\n", formatProblem.c_str());
    return 0;
  }
  vtkKWWindow* window = this->ApplicationGUI ? this->ApplicationGUI->GetMainOstrelWindow() : nullptr;
  if (!window || !window->IsCreated())
  {
    std::fprintf(stderr, "ostrel: no main window to take a picture of\n");
    return 0;
  }
  if (this->View)
  {
    // The view is drawn first and the `update` below then lets the pending redraws reach the
    // window, so the picture shows the current state.
    this->View->Render();
  }
  int code = TCL_OK;
  Eval(this->Interp, { "update" }, &code);
  // `update` handles any waiting event, which may run a script that calls `exit`; in that case the
  // evaluations below would fail.
  if (this->ExitRequested)
  {
    return 0;
  }
  std::string frame = Eval(this->Interp, { "winfo", "id", window->GetWidgetName() }, &code);
  if (code != TCL_OK)
  {
    std::fprintf(stderr, "ostrel: screenshot: %s\n", frame.c_str());
    return 0;
  }
  Display* display = Tk_Display(Tk_MainWindow(this->Interp));
  // `winfo id` gives a hexadecimal text such as "0x1a00007"; base 0 makes strtoul follow the
  // prefix. On failure the same string holds the error message.
  Window id = static_cast<Window>(std::strtoul(frame.c_str(), nullptr, 0));
  // Tk puts a toplevel and its menu bar in a wrapper window: take that one.
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(display, id, &root, &parent, &children, &n))
  {
    if (children)
    {
      XFree(children);
    }
    // Goes up one step only. A parent that is the root window means there is no wrapper, and
    // taking the root would capture the whole screen.
    if (parent && parent != root)
    {
      id = parent;
    }
  }
  XWindowAttributes attributes;
  XWindowAttributes rootAttributes;
  // XGetImage fails for a window that is not viewable, so this is tested before any pixels are
  // asked for.
  if (!XGetWindowAttributes(display, id, &attributes) || attributes.map_state != IsViewable ||
    !XGetWindowAttributes(display, attributes.root, &rootAttributes))
  {
    std::fprintf(stderr, "ostrel: screenshot: the main window is not shown\n");
    return 0;
  }
  // Only the part on the screen can be read.
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(display, id, attributes.root, 0, 0, &rx, &ry, &child);
  // Cuts the window down to the screen. A window 400 wide at rx -50 on a 1920-wide screen gives x0
  // = 50 and w = min(400, 1970) - 50 = 350; at rx 1800 it gives x0 = 0 and w = min(400, 120) =
  // 120. Zero or less means that nothing of it is on the screen.
  int x0 = std::max(0, -rx);
  int y0 = std::max(0, -ry);
  int w = std::min(attributes.width, rootAttributes.width - rx) - x0;
  int h = std::min(attributes.height, rootAttributes.height - ry) - y0;
  if (w <= 0 || h <= 0)
  {
    std::fprintf(stderr, "ostrel: screenshot: the main window is off the screen\n");
    return 0;
  }
  int xError = 0;
  // The window can still move or vanish between the measurement and the read. The handler accepts
  // any error code, and XSync makes the server answer before the handler is removed, so a late
  // error cannot reach the default one.
  Tk_ErrorHandler handler = Tk_CreateErrorHandler(display, -1, -1, -1, IgnoreXError, &xError);
  XImage* image = XGetImage(display, id, x0, y0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  XSync(display, False);
  Tk_DeleteErrorHandler(handler);
  if (!image || xError)
  {
    if (image)
    {
      XDestroyImage(image);
    }
    std::fprintf(stderr, "ostrel: screenshot: cannot read the window's pixels\n");
    return 0;
  }

  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
  Visual* visual = attributes.visual;
  bool trueColor = visual->c_class == TrueColor || visual->c_class == DirectColor;
  unsigned long masks[3] = { visual->red_mask, visual->green_mask, visual->blue_mask };
  int shifts[3] = { 0, 0, 0 };
  for (int c = 0; c < 3; ++c)
  {
    // Moves each mask down to bit 0 and remembers the distance: 0xF800 becomes 0x1F with a shift
    // of 11. The test for a nonzero mask keeps an empty one from looping for ever.
    while (masks[c] && !(masks[c] & 1))
    {
      masks[c] >>= 1;
      ++shifts[c];
    }
  }
  // Remembers colours already looked up. XQueryColor asks the server each time, which would be far
  // too slow for every pixel of a window.
  std::map<unsigned long, XColor> colors;
  for (int y = 0; y < h; ++y)
  {
    for (int x = 0; x < w; ++x)
    {
      unsigned long p = XGetPixel(image, x, y);
      unsigned char* out = &pixels[4 * (static_cast<size_t>(y) * w + x)];
      if (trueColor)
      {
        for (int c = 0; c < 3; ++c)
        {
          unsigned long v = (p >> shifts[c]) & masks[c];
          // Scales a channel of any width to 0..255. With 5 bits the mask is 31, so 31 gives 255
          // and 16 gives 16 * 255 / 31 = 131. An empty mask gives 0 instead of a division by zero.
          out[c] = static_cast<unsigned char>(masks[c] ? v * 255 / masks[c] : 0);
        }
      }
      else
      {
        auto it = colors.find(p);
        if (it == colors.end())
        {
          XColor color;
          color.pixel = p;
          XQueryColor(display, attributes.colormap, &color);
          it = colors.emplace(p, color).first;
        }
        // X colours have 16 bits per channel, and the upper 8 are kept: 65535 becomes 255.
        out[0] = static_cast<unsigned char>(it->second.red >> 8);
        out[1] = static_cast<unsigned char>(it->second.green >> 8);
        out[2] = static_cast<unsigned char>(it->second.blue >> 8);
      }
      // The fourth byte is the alpha value, set to fully opaque, since the pixels read carry no
      // transparency that the picture should show.
      out[3] = 255;
    }
  }
  XDestroyImage(image);

  std::string photoName = Eval(this->Interp, { "image", "create", "photo" }, &code);
  if (code != TCL_OK)
  {
    std::fprintf(stderr, "ostrel: screenshot: %s\n", photoName.c_str());
    return 0;
  }
  Tk_PhotoHandle photo = Tk_FindPhoto(this->Interp, photoName.c_str());
  Tk_PhotoImageBlock block;
  block.pixelPtr = pixels.data();
  block.width = w;
  block.height = h;
  // Describes the layout of `pixels`: rows of 4 * w bytes without padding, 4 bytes per pixel in
  // the order red, green, blue, alpha. It must agree with the index used in the loop above.
  block.pitch = 4 * w;
  block.pixelSize = 4;
  block.offset[0] = 0;
  block.offset[1] = 1;
  block.offset[2] = 2;
  block.offset[3] = 3;
  Tk_PhotoPutBlock(this->Interp, photo, &block, 0, 0, w, h, TK_PHOTO_COMPOSITE_SET);
  // The picture is made in memory and written only as a whole.
  Eval(this->Interp, { photoName, "data", "-format", ScreenshotFormat(file) }, &code);
  Tcl_Obj* png = Tcl_GetObjResult(this->Interp);
  // Keeps the encoded picture alive, because deleting the photo in the next line replaces the
  // interpreter's result. That call passes no `code`, so `code` still tells how the encoding went.
  Tcl_IncrRefCount(png);
  Eval(this->Interp, { "image", "delete", photoName });
  std::string error;
  bool written = false;
  if (code != TCL_OK)
  {
    // When the encoding failed, the object kept is not a picture but Tcl's error message.
    error = Tcl_GetString(png);
  }
  else
  {
    int size = 0;
    // Picture data may contain zero bytes, so its length comes from the byte array and not from a
    // string function. The bytes belong to the object and are used before its reference is
    // dropped.
    const unsigned char* bytes = Tcl_GetByteArrayFromObj(png, &size);
    written = vtkXDOCAtomicFile::WriteBytes(file, bytes, static_cast<size_t>(size), error);
  }
  Tcl_DecrRefCount(png);
  Tcl_ResetResult(this->Interp);
  if (!written)
  {
    std::fprintf(stderr, "ostrel: screenshot: %s\n", error.c_str());
    return 0;
  }
  return 1;
}

// Ends the host once; later calls return at once. Users of an object go before the object itself:
// modules before the GUI, and the GUI before the logic and the scene. The interpreter is deleted
// only after the widgets' owners, because their teardown still runs Tcl commands. Pointers are
// cleared as they are released, and each one is tested first, so this also works after an
// Initialize that stopped half-way.
void vtkOstrelHost::Finalize()
{
  if (this->Finalized)
  {
    return;
  }
  this->Finalized = true;
  if (auto* output = vtkOstrelOutputWindow::SafeDownCast(vtkOutputWindow::GetInstance()))
  {
    output->SetApplicationGUI(nullptr);
  }
  if (this->Interp && this->ExitRequested)
  {
    // Lifts the limit that ExitCommand set. While it is in force each Tcl evaluation fails, and so
    // would the teardown below.
    Tcl_LimitTypeReset(this->Interp, TCL_LIMIT_COMMANDS);
    Tcl_ResetResult(this->Interp);
  }
#ifdef OSTREL_WITH_PYTHON
  // A Python that scripts started ends first, as `--python`'s does: its
  // clean-up still uses the interpreter, the main window and the modules.
  vtkOstrelPythonBridge::Finalize();
#endif
  if (this->ApplicationGUI)
  {
    // Exit on the module shown, then every module's TearDownGUI.
    this->ApplicationGUI->TearDownGUI();
    this->ApplicationGUI->RemoveAllModules();
  }
  // Releases the modules in the reverse of the load order, so one loaded later is gone before
  // those that were there when it started.
  for (auto it = this->Modules.rbegin(); it != this->Modules.rend(); ++it)
  {
    this->ReleaseModule(*it);
  }
  this->Modules.clear();
  if (this->View)
  {
    this->View->Delete();
    this->View = nullptr;
  }
  if (this->Navigation)
  {
    this->Navigation->Delete();
    this->Navigation = nullptr;
  }
  if (this->ApplicationGUI)
  {
    this->ApplicationGUI->Delete();
    this->ApplicationGUI = nullptr;
  }
  if (this->ApplicationLogic)
  {
    this->ApplicationLogic->Delete();
    this->ApplicationLogic = nullptr;
  }
  if (this->Scene)
  {
    this->Scene->Delete();
    this->Scene = nullptr;
  }
  if (this->Application)
  {
    this->Application->Delete();
    this->Application = nullptr;
  }
  if (this->Interp)
  {
    Tcl_DeleteInterp(this->Interp);
    this->Interp = nullptr;
  }
  if (this->FileActions)
  {
    // The file and edit actions are deleted after the interpreter they were installed in, unlike
    // Navigation, which goes before the GUI.
    this->FileActions->Delete();
    this->FileActions = nullptr;
  }
  if (this->EditActions)
  {
    this->EditActions->Delete();
    this->EditActions = nullptr;
  }
  // Plug-ins stay loaded until the process ends: static objects of their
  // libraries may still be run by exit handlers.
}

// Stands in for Tcl's `exit ?returnCode?`. It only notes the request and the code, so `exit 3`
// sets ExitCode to 3 and control returns to the C++ caller, which ends the host. Wrong arguments
// are ordinary errors that a script can catch, and they leave the host running.
int vtkOstrelHost::ExitCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelHost*>(cd);
  int code = 0;
  if (objc > 2)
  {
    Tcl_WrongNumArgs(interp, 1, objv, "?returnCode?");
    return TCL_ERROR;
  }
  if (objc == 2 && Tcl_GetIntFromObj(interp, objv[1], &code) != TCL_OK)
  {
    return TCL_ERROR;
  }
  self->ExitRequested = true;
  self->ExitCode = code;
  // Unwind everything that runs, catch and vwait included: an exceeded
  // command limit cannot be caught. The host lifts it before it ends itself
  // (Finalize), so that teardown can still use the interpreter.
  Tcl_LimitSetCommands(interp, 0);
  // A granularity of 1 has the limit tested at every command, so the script does not run on for a
  // while before it stops.
  Tcl_LimitSetGranularity(interp, TCL_LIMIT_COMMANDS, 1);
  Tcl_LimitTypeSet(interp, TCL_LIMIT_COMMANDS);
  // Checks at once, so that the limit already counts as exceeded when this command returns. The
  // result is set afterwards because the check leaves its own message there.
  Tcl_LimitCheck(interp);
  Tcl_SetObjResult(interp, Tcl_NewStringObj("exit", -1));
  return TCL_ERROR;
}

// Lists the modules in load order, by their names, each of which ::ostrel::module and
// ::ostrel::enter accept.
int vtkOstrelHost::ModulesCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelHost*>(cd);
  if (objc != 1)
  {
    Tcl_WrongNumArgs(interp, 1, objv, "");
    return TCL_ERROR;
  }
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  for (const Module& m : self->Modules)
  {
    Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(m.Description.Name.c_str(), -1));
  }
  Tcl_SetObjResult(interp, list);
  return TCL_OK;
}

// Looks up one property of a module found by any of its three names. For "gui", which is also the
// default, and for "logic", the result is the Tcl name of the object, so a script can call its
// methods; the other properties are plain text.
int vtkOstrelHost::ModuleCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelHost*>(cd);
  if (objc < 2 || objc > 3)
  {
    Tcl_WrongNumArgs(interp, 1, objv, "name ?gui|logic|name|shortname|guiname|message|file|category?");
    return TCL_ERROR;
  }
  Module* m = self->FindModule(Tcl_GetString(objv[1]));
  if (!m)
  {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("no module named \"%s\"", Tcl_GetString(objv[1])));
    return TCL_ERROR;
  }
  std::string what = objc == 3 ? Tcl_GetString(objv[2]) : "gui";
  const vtkOstrelModuleDescription& d = m->Description;
  if (what == "gui")
  {
    vtkTclGetObjectFromPointer(interp, m->GUI, "vtkOstrelModuleGUI");
  }
  else if (what == "logic")
  {
    vtkTclGetObjectFromPointer(interp, m->Logic, "vtkOstrelModuleLogic");
  }
  else if (what == "name" || what == "shortname" || what == "guiname" || what == "message" ||
    what == "file" || what == "category")
  {
    // The category comes from the GUI object and not from the description; null is given to the
    // script as an empty string.
    const char* category = m->GUI->GetCategory();
    std::string value = what == "name" ? d.Name
      : what == "shortname"            ? d.ShortName
      : what == "guiname"              ? d.GUIName
      : what == "message"              ? d.Message
      : what == "file"                 ? m->File
                                       : std::string(category ? category : "");
    Tcl_SetObjResult(interp, Tcl_NewStringObj(value.c_str(), -1));
  }
  else
  {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("unknown module property \"%s\"", what.c_str()));
    return TCL_ERROR;
  }
  return TCL_OK;
}

// An empty name deselects the module shown, while an unknown one is an error that leaves the
// selection as it was.
int vtkOstrelHost::EnterCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelHost*>(cd);
  if (objc != 2)
  {
    Tcl_WrongNumArgs(interp, 1, objv, "name (\"\" leaves the module shown)");
    return TCL_ERROR;
  }
  const char* name = Tcl_GetString(objv[1]);
  if (!*name)
  {
    self->ApplicationGUI->SelectModule(nullptr);
    Tcl_ResetResult(interp);
    return TCL_OK;
  }
  Module* m = self->FindModule(name);
  if (!m)
  {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("no module named \"%s\"", name));
    return TCL_ERROR;
  }
  self->ApplicationGUI->SelectModule(m->Description.GUIName.c_str());
  Tcl_ResetResult(interp);
  return TCL_OK;
}

int vtkOstrelHost::CurrentCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelHost*>(cd);
  if (objc != 1)
  {
    Tcl_WrongNumArgs(interp, 1, objv, "");
    return TCL_ERROR;
  }
  vtkOstrelModuleGUI* gui = self->ApplicationGUI->GetSelectedModule();
  std::string name;
  for (const Module& m : self->Modules)
  {
    // Compares GUI pointers to find the module that owns the selected GUI. The result stays an
    // empty string when no module is selected.
    if (m.GUI == gui && gui)
    {
      name = m.Description.Name;
    }
  }
  Tcl_SetObjResult(interp, Tcl_NewStringObj(name.c_str(), -1));
  return TCL_OK;
}

// Sets the status text when one is given, and in both cases returns the text that the window then
// holds.
int vtkOstrelHost::StatusCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelHost*>(cd);
  if (objc > 2)
  {
    Tcl_WrongNumArgs(interp, 1, objv, "?text?");
    return TCL_ERROR;
  }
  vtkKWWindow* window = self->ApplicationGUI->GetMainOstrelWindow();
  if (objc == 2)
  {
    window->SetStatusText(Tcl_GetString(objv[1]));
  }
  Tcl_SetObjResult(interp, Tcl_NewStringObj(window->GetStatusText(), -1));
  return TCL_OK;
}

int vtkOstrelHost::ScreenshotCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<vtkOstrelHost*>(cd);
  if (objc != 2)
  {
    Tcl_WrongNumArgs(interp, 1, objv, "file.png");
    return TCL_ERROR;
  }
  std::string file = Tcl_GetString(objv[1]);
  // Tested here as well as in TakeScreenshot, so that the script gets the exact reason as its
  // error. For later failures the details go to stderr, and the script gets only the general
  // message below.
  std::string formatProblem = vtkOstrelHost::ScreenshotFormatProblem(file);
  if (!formatProblem.empty())
  {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(formatProblem.c_str(), -1));
    return TCL_ERROR;
  }
  if (!self->TakeScreenshot(file))
  {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("cannot write a picture of the main window to \"%s\"", file.c_str()));
    return TCL_ERROR;
  }
  Tcl_SetObjResult(interp, Tcl_NewStringObj(file.c_str(), -1));
  return TCL_OK;
}

// Prints counts only; the text of each failure is in Failures and in ::ostrel::failures.
void vtkOstrelHost::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "LibDir: " << this->LibDir << "\n";
  os << indent << "NumberOfModules: " << this->Modules.size() << "\n";
  os << indent << "NumberOfFailures: " << this->Failures.size() << "\n";
}
