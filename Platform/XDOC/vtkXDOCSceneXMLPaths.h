// File names in scene files: data files lie beside the scene file and are
// named relative to its folder, so a scene folder can be moved as a whole.
#ifndef vtkXDOCSceneXMLPaths_h
#define vtkXDOCSceneXMLPaths_h

#include <string>

struct vtkXDOCSceneXMLPaths
{
  /** The folder of @a file ("." when it names none). */
  static std::string Folder(const std::string& file)
  {
    size_t slash = file.find_last_of('/');
    if (slash == std::string::npos)
    {
      return ".";
    }
    return slash == 0 ? "/" : file.substr(0, slash);
  }

  /** The file name without its folder. */
  static std::string Base(const std::string& file)
  {
    size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
  }

  /** The file name without folder and last extension ("session" for "a/session.xml"). */
  static std::string Stem(const std::string& file)
  {
    size_t slash = file.find_last_of('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
  }

  /** @a text with every character but letters, digits, '-', '_' and '.' turned into '_'. */
  static std::string SafeFileName(const std::string& text)
  {
    std::string out = text.empty() ? std::string("node") : text;
    for (char& ch : out)
    {
      bool keep = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
        ch == '-' || ch == '_' || ch == '.';
      ch = keep ? ch : '_';
    }
    if (out[0] == '.')
    {
      out[0] = '_';
    }
    return out;
  }

  /** @a file relative to @a folder when it lies in or below it, else unchanged. */
  static std::string Relative(const std::string& folder, const std::string& file)
  {
    std::string prefix = folder == "/" ? folder : folder + "/";
    if (folder != "." && file.compare(0, prefix.size(), prefix) == 0 && file.size() > prefix.size())
    {
      return file.substr(prefix.size());
    }
    return file;
  }

  /** @a file as written in a scene file, made usable from the current folder. */
  static std::string Resolve(const std::string& folder, const std::string& file)
  {
    if (file.empty() || file[0] == '/' || folder == ".")
    {
      return file;
    }
    return folder + "/" + file;
  }
};

#endif
