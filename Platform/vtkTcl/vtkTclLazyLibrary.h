/**
 * @class vtkTclLazyLibrary
 * @brief A library of the project that lies beside another and is opened
 * on first use, for what a host need not load to start.
 *
 * The file is looked up in the folder of the library that holds @a anchor
 * (any function of the caller's own library), so it is found in the build
 * tree and in an installed, moved tree alike. It is opened once, when
 * Symbol is first called, and stays open for the life of the process (what
 * it made may outlive any one user).
 *
 * @code
 * static vtkTclLazyLibrary renderer(&Ostrelsceneview_Init, "libOstrelSceneRenderer.so");
 * auto* make = reinterpret_cast<Factory>(renderer.Symbol("vtkOstrelSceneRendererNew"));
 * if (!make) { report(renderer.GetError()); }
 * @endcode
 */
#ifndef vtkTclLazyLibrary_h
#define vtkTclLazyLibrary_h

#include <mutex>
#include <string>

class vtkTclLazyLibrary
{
public:
  /**
   * Local: the library's symbols serve only Symbol (the default). Global:
   * they also serve libraries opened later, as Python's extension modules
   * need of the interpreter's.
   */
  enum SymbolScope
  {
    Local,
    Global
  };

  template <class F>
  vtkTclLazyLibrary(F* anchor, const char* fileName, SymbolScope scope = Local)
    : Anchor(reinterpret_cast<void*>(anchor))
    , FileName(fileName)
    , Scope(scope)
  {
  }
  vtkTclLazyLibrary(const vtkTclLazyLibrary&) = delete;
  void operator=(const vtkTclLazyLibrary&) = delete;

  /**
   * The address of @a name in the library, opening it first; null when the
   * library cannot be opened or lacks the name (GetError says which).
   */
  void* Symbol(const char* name);
  /** Why the last Symbol call returned null. */
  const std::string& GetError() const { return this->Error; }
  /** The library's file name, as given. */
  const std::string& GetFileName() const { return this->FileName; }

private:
  void* Anchor;
  std::string FileName;
  SymbolScope Scope;
  std::once_flag Opened;
  void* Handle = nullptr;
  std::string OpenError;
  std::string Error;
};

#endif
