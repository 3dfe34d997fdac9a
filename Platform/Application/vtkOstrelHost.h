/**
 * @class vtkOstrelHost
 * @brief The host program: main interpreter with Tk, application, scene,
 * application logic, main window and the loaded modules.
 *
 * Startup (Initialize): Tcl and Tk in a new interpreter (made the
 * application's main interpreter), the base GUI's Tcl package, the library
 * folder (GetLibraryDirectory) on auto_path with its package indexes read,
 * the TRK package when it can be found, the application, scene, application
 * logic and application GUI (main window), then the module plug-ins of the
 * given folders. The Python bridge is not part of startup: see
 * vtkOstrelPythonBridge; scripts load it with `package require
 * OstrelBaseGUIPython`.
 *
 * Loading one plug-in (LoadModule), in this order: dlopen;
 * GetLoadableModuleDescription parsed as XML; the description's message
 * shown as status text; the function named by tclinitname called with the
 * main interpreter; GetLoadableModuleGUI and GetLoadableModuleLogic; the
 * logic gets the application logic and the scene; the GUI gets the logic
 * (SetModuleLogic), the application, the application GUI, its panel and the
 * scene; Init, BuildGUI, AddGUIObservers; the module is added to the
 * Modules menu. Any failure prints one line "ostrel: cannot load module
 * <file>: <reason>" on standard error and releases what was made.
 *
 * Shutdown (Finalize): the end of a Python that scripts started (package
 * OstrelBaseGUIPython), Exit on the module shown, TearDownGUI on every
 * module, release of the module GUIs and logics, of the main window, the
 * application logic, the scene and the application, then the interpreter.
 *
 * Tcl's `exit` stops whatever runs (script, event loop; `catch` does not
 * stop it) and ends the host through Finalize with the given status.
 *
 * Script-visible names (namespace ::ostrel): variables app, appgui, view,
 * applogic, scene, mainwindow (Tcl names of the objects), libdir, failures
 * (the failure lines); commands modules, module, enter, current, status,
 * screenshot, and the file commands of vtkOstrelFileActions (see the
 * README).
 */
#ifndef vtkOstrelHost_h
#define vtkOstrelHost_h

#include "vtkOstrelModuleDescription.h"

#include <vtkObject.h>

#include <tcl.h>

#include <string>
#include <vector>

class vtkOstrelApplication;
class vtkOstrelApplicationGUI;
class vtkOstrelApplicationLogic;
class vtkOstrelEditActions;
class vtkOstrelNavigationActions;
class vtkOstrelFileActions;
class vtkOstrelModuleGUI;
class vtkOstrelModuleLogic;
class vtkXDOCScene;
class vtkOstrelSceneView;

class vtkOstrelHost : public vtkObject
{
public:
  static vtkOstrelHost* New();
  vtkTypeMacro(vtkOstrelHost, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /**
   * Starts the host (see the class comment) and loads the plug-ins of
   * @a moduleDirs (folders, or plug-in files) in order. Returns 0 when
   * Tcl, Tk or the main window cannot be started (the reason printed).
   */
  int Initialize(const char* argv0, const std::vector<std::string>& moduleDirs);

  /**
   * The folder of the host's libraries, package indexes and (in Modules/)
   * plug-ins, found from where the loaded base GUI library lies.
   */
  static std::string GetLibraryDirectory();

  /** Loads every "*.so" of a folder (sorted), or the file itself. */
  void LoadModules(const std::string& path);
  /** Loads one plug-in; returns 1 on success. */
  int LoadModule(const std::string& file);

  /** Sets argv0, argv and argc of the interpreter. */
  void SetArguments(const std::string& argv0, const std::vector<std::string>& args);

  /**
   * Evaluates a script file or a text at global level. Returns TCL_OK, or
   * TCL_ERROR after printing the error (not when `exit` was called).
   */
  int EvaluateFile(const std::string& file);
  int EvaluateText(const std::string& text);

  /**
   * Runs tcltest scripts: loads tcltest and counts the failures reported by
   * every cleanupTests, for TestExitCode().
   */
  void PrepareTestRun();
  /** 1 when a test failed (or none reported), else 0. */
  int TestExitCode();

  /**
   * Shows the module answering to @a name (name, short name or menu label).
   * Returns 0 after printing the loaded modules' names when there is none.
   */
  int EnterModule(const std::string& name);
  /**
   * Opens a scene file (as File > Open Scene does). Returns 0 after printing
   * "ostrel: cannot open scene <file>: <reason>" when it cannot.
   */
  int OpenScene(const std::string& file);

  /** Shows the first module loaded when no module is shown. */
  void EnterFirstModuleIfNone();

  /** Runs the event loop until `exit` or until the main window is closed. */
  void RunEventLoop();

  /**
   * Writes a picture of the main window through vtkXDOCAtomicFile (an
   * existing file is replaced only by a complete picture), in the format
   * the file's extension names (.png or .ppm); returns 1 on success (else
   * prints why).
   */
  int TakeScreenshot(const std::string& file);

  /** Why no picture can be written to @a file ("" when one can). */
  static std::string ScreenshotFormatProblem(const std::string& file);

  /** Ends the host (see the class comment). Safe to call twice. */
  void Finalize();

  bool GetExitRequested() { return this->ExitRequested; }
  int GetExitCode() { return this->ExitCode; }

  Tcl_Interp* GetInterp() { return this->Interp; }
  vtkOstrelApplicationGUI* GetApplicationGUI() { return this->ApplicationGUI; }
  const std::vector<std::string>& GetFailures() { return this->Failures; }

protected:
  vtkOstrelHost();
  ~vtkOstrelHost() override;

  struct Module
  {
    std::string File;
    vtkOstrelModuleDescription Description;
    void* Handle = nullptr;
    vtkOstrelModuleGUI* GUI = nullptr;
    vtkOstrelModuleLogic* Logic = nullptr;
  };

  void Fail(const std::string& file, const std::string& reason);
  void ReleaseModule(Module& m);
  Module* FindModule(const char* name);
  void DefineTclNames();
  void SetObjectVariable(const char* variable, vtkObject* object, const char* className);
  int ReportError(int code);

  static int ExitCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int ModulesCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int ModuleCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int EnterCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int CurrentCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int StatusCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  static int ScreenshotCommand(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

  Tcl_Interp* Interp = nullptr;
  vtkOstrelApplication* Application = nullptr;
  vtkXDOCScene* Scene = nullptr;
  vtkOstrelSceneView* View = nullptr;
  vtkOstrelApplicationLogic* ApplicationLogic = nullptr;
  vtkOstrelApplicationGUI* ApplicationGUI = nullptr;
  vtkOstrelFileActions* FileActions = nullptr;
  vtkOstrelEditActions* EditActions = nullptr;
  vtkOstrelNavigationActions* Navigation = nullptr;
  std::vector<Module> Modules;
  std::vector<std::string> Failures;
  std::string LibDir;
  bool ExitRequested = false;
  int ExitCode = 0;
  bool Finalized = false;

private:
  vtkOstrelHost(const vtkOstrelHost&) = delete;
  void operator=(const vtkOstrelHost&) = delete;
};

#endif
