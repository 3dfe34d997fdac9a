// A plug-in whose description is not well-formed XML (the name element is
// never closed). The host must report it and go on.
extern "C"
{
  __attribute__((visibility("default"))) const char* GetLoadableModuleDescription()
  {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<loadable>\n"
           "  <name>Bad XML\n"
           "</loadable>\n";
  }
  __attribute__((visibility("default"))) void* GetLoadableModuleGUI()
  {
    return nullptr;
  }
  __attribute__((visibility("default"))) void* GetLoadableModuleLogic()
  {
    return nullptr;
  }
}
