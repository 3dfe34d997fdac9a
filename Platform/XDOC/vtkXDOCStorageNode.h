/**
 * @class vtkXDOCStorageNode
 * @brief Reads and writes a storable node's data from and to a file.
 *
 * The base class knows no format: ReadData and WriteData report an error and
 * return 0. Subclasses (vtkXDOCModelStorageNode, vtkXDOCFiducialListStorageNode,
 * vtkXDOCLinearTransformStorageNode) implement them. Every write goes
 * through vtkXDOCAtomicFile, so a failed write leaves the old file intact.
 *
 * After each ReadData or WriteData, GetErrorText tells why it failed (empty
 * after a success), so that callers can show the reason to the user.
 */
#ifndef vtkXDOCStorageNode_h
#define vtkXDOCStorageNode_h

#include "vtkXDOCNode.h"

#include <cstdint>
#include <string>

class vtkXDOCStorageNode : public vtkXDOCNode
{
public:
  /** The largest text file ReadFileText reads (fiducial lists, matrices): 256 MiB. */
  static constexpr std::uint64_t MaximumTextFileSize = std::uint64_t(256) << 20;

  static vtkXDOCStorageNode* New();
  vtkTypeMacro(vtkXDOCStorageNode, vtkXDOCNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /** Copies FileName too. */
  void Copy(vtkXDOCNode* node) override;

  /** The file read or written (copied); null at first. */
  vtkSetStringMacro(FileName);
  vtkGetStringMacro(FileName);

  /**
   * Reads the file into @a node. Returns 1 on success; 0, with a VTK error
   * report, for a null or unsuitable node, no file name or a failed read
   * (the node is then unchanged).
   */
  virtual int ReadData(vtkXDOCNode* node);
  /** Writes @a node's data to the file. 1 on success, else 0 with an error report. */
  virtual int WriteData(vtkXDOCNode* node);

  /** Why the last ReadData or WriteData failed; empty after a success. */
  const char* GetErrorText() { return this->ErrorText.c_str(); }

  /**
   * The lower-case extension of FileName with its dot (".vtp"), or "" when
   * there is none.
   */
  std::string GetFileExtension();

  /**
   * The extension (with its dot) of a data file that a scene save writes
   * with a node of this class made by NewInstance: the base class answers
   * GetFileExtension; a class whose files have a usual extension gives it
   * when FileName has none.
   */
  virtual std::string GetDataFileExtension() { return this->GetFileExtension(); }

  /**
   * Scene files: `Storage file=`, FileName relative to the scene's folder
   * when it lies in or below it.
   */
  void WriteSceneFileFields(vtkXDOCSceneFileWriteContext& out) override;
  int ReadSceneFileElement(const vtkXDOCSceneFileElement& element, vtkXDOCSceneFileReadContext& in) override;

  /**
   * Numbers in text files: the shortest text that reads back as exactly
   * @a value, with '.' as decimal mark whatever the locale.
   */
  static std::string FormatNumber(double value);
  /**
   * Reads all of @a text as one number (locale-independent, '.' as decimal
   * mark). False for anything else, and for values that are not finite.
   */
  static bool ParseNumber(const std::string& text, double& value);

protected:
  vtkXDOCStorageNode();
  ~vtkXDOCStorageNode() override;

  /** Records @a message as the error text, reports it, returns 0. */
  int Fail(const std::string& message);
  /** Starts a read or write: clears the error text. */
  void ClearErrorText() { this->ErrorText.clear(); }
  /** 0 with an error report when FileName is unset or empty, else 1. */
  int CheckFileName(const char* operation);
  /**
   * Starts @a operation ("ReadData" or "WriteData") on @a node: clears the
   * error text, then fails unless @a suitable (@a node is a @a kind node)
   * and FileName is set. 1 when the operation may go on.
   */
  int BeginData(const char* operation, vtkXDOCNode* node, bool suitable, const char* kind);
  /**
   * Reads all of FileName into @a text through vtkXDOCInputFile: a regular
   * file of at most MaximumTextFileSize bytes. A UTF-8 byte order mark at
   * the start is dropped. 0 with an error report ("P is a FIFO, not a
   * regular file", "P is N bytes, above the limit of M bytes", "P, line L: a
   * NUL character; this is not a text file") when it cannot.
   */
  int ReadFileText(std::string& text);
  /** Writes @a text as FileName through vtkXDOCAtomicFile; 0 with an error report on failure. */
  int WriteFileText(const std::string& text);

  char* FileName = nullptr;
  std::string ErrorText;

private:
  vtkXDOCStorageNode(const vtkXDOCStorageNode&) = delete;
  void operator=(const vtkXDOCStorageNode&) = delete;
};

#endif
