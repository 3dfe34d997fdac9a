// Temporary folders, whole-file reads and a child process for the XDOC
// file tests.
#ifndef vtkXDOCFileTestUtilities_h
#define vtkXDOCFileTestUtilities_h

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

/** A new empty folder under /tmp, removed with what it holds at the end. */
class TempFolder
{
public:
  TempFolder()
  {
    char name[] = "/tmp/xdoc-test-XXXXXX";
    this->Path = mkdtemp(name) ? name : "";
  }
  ~TempFolder()
  {
    if (!this->Path.empty())
    {
      std::string command = "chmod -R u+rwx '" + this->Path + "' && rm -rf '" + this->Path + "'";
      if (std::system(command.c_str()) != 0)
      {
        // Left behind in /tmp; nothing else to do.
      }
    }
  }
  std::string File(const std::string& name) const { return this->Path + "/" + name; }
  /** The names in the folder (without "." and ".."), sorted. */
  std::vector<std::string> Names(const std::string& sub = std::string()) const
  {
    std::vector<std::string> names;
    DIR* dir = opendir((sub.empty() ? this->Path : this->File(sub)).c_str());
    while (dir)
    {
      dirent* e = readdir(dir);
      if (!e)
      {
        closedir(dir);
        break;
      }
      std::string n = e->d_name;
      if (n != "." && n != "..")
      {
        names.push_back(n);
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Path;
};

inline std::string ReadWholeFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& text)
{
  std::ofstream out(path, std::ios::binary);
  out << text;
}

/**
 * Runs @a body in a child process and returns its exit status (its return
 * value), or -1 when it ended by a signal.
 */
inline int RunInChild(const std::function<int()>& body)
{
  pid_t pid = fork();
  if (pid == 0)
  {
    _exit(body());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid)
  {
    return -2;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif
