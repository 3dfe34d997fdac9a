/**
 * @class vtkOstrelInteractorStyle
 * @brief The main view's operator input as VTK events.
 *
 * The application GUI feeds it what the operator does in the view; it
 * fires VTK's LeftButtonPressEvent, LeftButtonReleaseEvent,
 * MiddleButtonPressEvent, ..., RightButtonReleaseEvent, MouseWheelForwardEvent,
 * MouseWheelBackwardEvent and KeyPressEvent on itself, with the pointer
 * position (view pixels, origin top left) and the key available while the
 * event is delivered. Module GUIs receive them through their module event
 * bindings.
 */
#ifndef vtkOstrelInteractorStyle_h
#define vtkOstrelInteractorStyle_h

#include <vtkObject.h>

#include <string>

class vtkOstrelInteractorStyle : public vtkObject
{
public:
  static vtkOstrelInteractorStyle* New();
  vtkTypeMacro(vtkOstrelInteractorStyle, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /**
   * Records the position (and key, may be null) and fires @a event on the
   * style. Only the events listed in the class comment are fired; others
   * are ignored.
   */
  void FireEvent(unsigned long event, int x, int y, const char* key);

  /** The position of the last event. */
  vtkGetVector2Macro(EventPosition, int);
  /** The key of the last event ("" for mouse events). */
  const char* GetKeySym() { return this->KeySym.c_str(); }

  /** 1 when @a event is one the style fires. */
  static int IsStyleEvent(unsigned long event);

protected:
  vtkOstrelInteractorStyle();
  ~vtkOstrelInteractorStyle() override;

  int EventPosition[2] = { 0, 0 };
  std::string KeySym;

private:
  vtkOstrelInteractorStyle(const vtkOstrelInteractorStyle&) = delete;
  void operator=(const vtkOstrelInteractorStyle&) = delete;
};

#endif
