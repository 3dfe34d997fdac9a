/**
 * @file vtkOstrelTestModuleTrace.h
 * @brief The test module's record of the calls the host made, in order.
 *
 * Each entry is also appended as a line to the file named by the
 * environment variable OSTREL_TEST_MODULE_TRACE (when set), so that calls
 * made while the host shuts down can be checked after it has ended.
 */
#ifndef vtkOstrelTestModuleTrace_h
#define vtkOstrelTestModuleTrace_h

#include <string>
#include <vector>

void vtkOstrelTestModuleTrace(const std::string& entry);
const std::vector<std::string>& vtkOstrelTestModuleGetTrace();

#endif
