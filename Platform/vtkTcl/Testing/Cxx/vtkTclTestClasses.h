/**
 * @file vtkTclTestClasses.h
 * @brief Small wrapped classes that exercise every rule of the binding.
 *
 * vtkTclTestObject has methods of every argument and result kind, a
 * throwing method and a virtual method; vtkTclTestDerived overrides that
 * method without a binding of its own; vtkTclTestLate places the built-in
 * New after one of its own methods.
 */
#ifndef vtkTclTestClasses_h
#define vtkTclTestClasses_h

#include "vtkTclClassBinding.h"

#include <vtkObject.h>

#include <string>

class vtkMatrix4x4;

class vtkTclTestObject : public vtkObject
{
public:
  static vtkTclTestObject* New();
  vtkTypeMacro(vtkTclTestObject, vtkObject);

  vtkSetMacro(Value, int);
  vtkGetMacro(Value, int);
  vtkSetMacro(Ratio, float);
  vtkGetMacro(Ratio, float);
  void SetText(const char* text) { this->Text = text ? text : ""; }
  const char* GetText() { return this->Text.c_str(); }
  void SetMatrix(vtkMatrix4x4* m);
  vtkMatrix4x4* GetMatrix() { return this->Matrix; }
  virtual const char* Describe() { return "base"; }

  /** Counts every call that reached a method body. */
  int Calls = 0;

protected:
  vtkTclTestObject() = default;
  ~vtkTclTestObject() override;

  int Value = 0;
  float Ratio = 0;
  std::string Text;
  vtkMatrix4x4* Matrix = nullptr;

private:
  vtkTclTestObject(const vtkTclTestObject&) = delete;
  void operator=(const vtkTclTestObject&) = delete;
};

class vtkTclTestDerived : public vtkTclTestObject
{
public:
  static vtkTclTestDerived* New();
  vtkTypeMacro(vtkTclTestDerived, vtkTclTestObject);
  const char* Describe() override { return "derived"; }

protected:
  vtkTclTestDerived() = default;
  ~vtkTclTestDerived() override = default;
};

class vtkTclTestLate : public vtkTclTestObject
{
public:
  static vtkTclTestLate* New();
  vtkTypeMacro(vtkTclTestLate, vtkTclTestObject);

protected:
  vtkTclTestLate() = default;
  ~vtkTclTestLate() override = default;
};

VTK_TCL_DECLARE_CLASS_COMMANDS(vtkTclTestObject);
VTK_TCL_DECLARE_CLASS_COMMANDS(vtkTclTestLate);

extern "C" int Vtktcltesting_Init(Tcl_Interp* interp);

#endif
