/*
 * Links an object to an application and lets it run Tcl in the main interpreter. Script formats
 * its text and hands it to EvaluateScript, which evaluates at global level. GetTclName registers
 * the object with the wrapping runtime on first use, so that scripts can address it by name.
 */
#include "vtkKWObject.h"
#include "vtkKWApplication.h"

#include "vtkTclUtil.h"

#include <vtkObjectFactory.h>

#include <cstdarg>
#include <cstdio>
#include <string>

vtkStandardNewMacro(vtkKWObject);

vtkKWObject::vtkKWObject() = default;
vtkKWObject::~vtkKWObject() = default;

void vtkKWObject::SetApplication(vtkKWApplication* app)
{
  if (this->Application != app)
  {
    this->Application = app;
    this->Modified();
  }
}

const char* vtkKWObject::GetTclName()
{
  Tcl_Interp* interp = vtkKWApplication::GetMainInterp();
  if (!interp)
  {
    return nullptr;
  }
  if (const char* name = vtkTclGetNameFromObject(interp, this))
  {
    return name;
  }
  // Registering can change the interpreter's result, so the state is put back for a script that
  // may be running.
  Tcl_InterpState saved = Tcl_SaveInterpState(interp, TCL_OK);
  vtkTclGetObjectFromPointer(interp, this, this->GetClassName());
  Tcl_RestoreInterpState(interp, saved);
  return vtkTclGetNameFromObject(interp, this);
}

namespace
{
std::string Format(const char* format, va_list args)
{
  va_list copy;
  va_copy(copy, args);
  // Measures the length only. It uses a copy because a va_list cannot be read twice.
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0)
  {
    return std::string();
  }
  // One byte more for the terminator: "ab" needs 3 bytes and is then cut back to 2.
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(&text[0], text.size(), format, args);
  text.resize(static_cast<size_t>(n));
  return text;
}
}

// A literal percent sign in the format must be doubled.
const char* vtkKWObject::Script(const char* format, ...)
{
  if (!format)
  {
    return nullptr;
  }
  va_list args;
  va_start(args, format);
  std::string script = Format(format, args);
  va_end(args);
  return this->EvaluateScript(script.c_str());
}

const char* vtkKWObject::EvaluateScript(const char* script)
{
  Tcl_Interp* interp = vtkKWApplication::GetMainInterp();
  if (!interp || !script)
  {
    vtkErrorMacro("EvaluateScript: no main interpreter");
    return nullptr;
  }
  if (Tcl_EvalEx(interp, script, -1, TCL_EVAL_GLOBAL) != TCL_OK)
  {
    vtkErrorMacro("Script failed: " << script << ": " << Tcl_GetStringResult(interp));
    return nullptr;
  }
  return Tcl_GetStringResult(interp);
}

void vtkKWObject::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Application: " << this->Application << "\n";
}
