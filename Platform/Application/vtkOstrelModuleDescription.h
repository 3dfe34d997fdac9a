/**
 * @class vtkOstrelModuleDescription
 * @brief A loadable module's description, read from its XML text.
 *
 * The root element is `loadable`; its children `name`, `shortname`,
 * `guiname`, `tclinitname` and `message` give the texts (surrounding white
 * space trimmed; other elements are ignored). `name` is required; a missing
 * `shortname` or `guiname` takes the name; `tclinitname` and `message` may be
 * empty.
 */
#ifndef vtkOstrelModuleDescription_h
#define vtkOstrelModuleDescription_h

#include <string>

class vtkOstrelModuleDescription
{
public:
  std::string Name;
  std::string ShortName;
  std::string GUIName;
  std::string TclInitName;
  std::string Message;

  /**
   * Parses @a xml (null is an error). Returns true and fills @a out, or
   * false with the reason in @a error ("line 3: mismatched tag", ...).
   */
  static bool Parse(const char* xml, vtkOstrelModuleDescription& out, std::string& error);
};

#endif
