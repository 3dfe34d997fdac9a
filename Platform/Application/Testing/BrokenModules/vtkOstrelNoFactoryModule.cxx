// A plug-in with a valid description and a logic factory but no GUI factory.
extern "C"
{
  __attribute__((visibility("default"))) const char* GetLoadableModuleDescription()
  {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<loadable>\n"
           "  <name>No Factory</name>\n"
           "  <shortname>NoFactory</shortname>\n"
           "  <guiname>No Factory</guiname>\n"
           "  <tclinitname></tclinitname>\n"
           "  <message>Initializing No Factory Module...</message>\n"
           "</loadable>\n\n";
  }
  __attribute__((visibility("default"))) void* GetLoadableModuleLogic()
  {
    return nullptr;
  }
}
