/*
 * The first lookup opens the file from the anchor's folder, and each lookup then resolves its name
 * against the stored handle.
 */
#include "vtkTclLazyLibrary.h"

#include <dlfcn.h>

void* vtkTclLazyLibrary::Symbol(const char* name)
{
  // A failed open also completes the flag, so it is not retried; later calls report the kept
  // OpenError.
  std::call_once(this->Opened, [this] {
    std::string dir = ".";
    Dl_info info;
    if (dladdr(this->Anchor, &info) && info.dli_fname)
    {
      dir = info.dli_fname;
      dir = dir.substr(0, dir.find_last_of('/'));
    }
    const std::string file = dir + "/" + this->FileName;
    // RTLD_NOW makes unresolved symbols fail here, not at a later call.
    this->Handle = dlopen(file.c_str(), RTLD_NOW | (this->Scope == Global ? RTLD_GLOBAL : RTLD_LOCAL));
    if (!this->Handle)
    {
      const char* error = dlerror();
      this->OpenError = error ? error : "cannot open " + file;
    }
  });
  if (!this->Handle)
  {
    this->Error = this->OpenError;
    return nullptr;
  }
  void* address = dlsym(this->Handle, name);
  if (!address)
  {
    this->Error = this->FileName + " lacks " + name;
  }
  return address;
}
