/**
 * @class vtkTrackerDeviceMenu
 * @brief A read-only choice among texts (ttk::combobox) that fires SelectedEvent when the operator picks one.
 *
 * The Tracker panel lists the tracked devices in it. SetValues replaces the
 * offered texts (keeping the current one); Select() picks a text as the
 * operator would and fires SelectedEvent with the text as call data.
 */
#ifndef vtkTrackerDeviceMenu_h
#define vtkTrackerDeviceMenu_h

#include "vtkKWWidget.h"

#include <string>
#include <vector>

class vtkTrackerDeviceMenu : public vtkKWWidget
{
public:
  static vtkTrackerDeviceMenu* New();
  vtkTypeMacro(vtkTrackerDeviceMenu, vtkKWWidget);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum
  {
    SelectedEvent = 11001
  };

  /** The texts offered, in order; unchanged lists touch nothing. */
  void SetValues(const std::vector<std::string>& values);
  const std::vector<std::string>& GetValues() const { return this->Values; }

  /** The text shown (without an event). */
  void SetValue(const char* value);
  std::string GetValue();

  /** Picks @a value as the operator would: shows it and fires SelectedEvent. */
  void Select(const char* value);

  /** Width in characters. */
  void SetWidth(int width);

protected:
  vtkTrackerDeviceMenu();
  ~vtkTrackerDeviceMenu() override;
  void CreateWidget() override;
  void UpdateEnableState() override;
  void HandleCallback(int objc, Tcl_Obj* const objv[]) override;

  std::vector<std::string> Values;
  int Width = 20;

private:
  vtkTrackerDeviceMenu(const vtkTrackerDeviceMenu&) = delete;
  void operator=(const vtkTrackerDeviceMenu&) = delete;
};

#endif
