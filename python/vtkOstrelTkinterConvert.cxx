// Value conversion of the `_tkinter` module: Python values to Tcl values and
// back, Tcl text, list splitting and merging, and the Tcl_Obj wrapper.
#include "vtkOstrelTkinterInternal.h"

#include <tclTomMath.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vtkOstrelTkinter
{

namespace
{

// Command vectors up to this size live on the stack.
constexpr int InlineArgs = 64;

// Takes one unit of at most 16 bits: there is no four-byte branch, so a caller splits a character
// beyond the BMP into two surrogate halves first. The half 0xD83D, for example, goes through the
// last branch and gives the bytes ED A0 BD.
void AppendUtf(std::string& out, Py_UCS4 ch)
{
  if (ch == 0)
  {
    // The two-byte form of NUL keeps a zero byte out of the text, so code that stops at the first
    // zero byte, such as strlen, still sees all of it.
    out += '\xC0';
    out += '\x80';
  }
  else if (ch < 0x80)
  {
    out += static_cast<char>(ch);
  }
  else if (ch < 0x800)
  {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  else
  {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// Holds for 0x80 to 0xBF, the bytes of the form 10xxxxxx that follow a lead byte.
inline bool IsContinuation(unsigned char c)
{
  return (c & 0xC0) == 0x80;
}

// Tcl counts lengths in int. This sets the OverflowError itself, so a caller only has to return
// its own failure value. It is also applied to element counts.
bool TooLong(Py_ssize_t size)
{
  if (size <= INT_MAX)
  {
    return false;
  }
  PyErr_SetString(PyExc_OverflowError, "string is too long for Tcl");
  return true;
}

// Returns a new value with no reference yet, or null with the Python error set. The text may
// borrow from `str` or from the local TclText, which is enough because Tcl_NewStringObj copies the
// bytes.
Tcl_Obj* NewTclString(PyObject* str)
{
  TclText text;
  if (!text.Set(str))
  {
    return nullptr;
  }
  return Tcl_NewStringObj(text.Data, text.Length);
}

Tcl_Obj* NewTclBignum(PyObject* value)
{
  // Python's hexadecimal form is the one both libraries read and write.
  PyObject* hex = PyNumber_ToBase(value, 16);
  if (!hex)
  {
    return nullptr;
  }
  std::string digits = PyUnicode_AsUTF8(hex);
  Py_DECREF(hex);
  // The prefix is searched for rather than assumed at the start, because a negative number has its
  // sign first: "-0xff" becomes "-ff", which mp_read_radix accepts.
  std::string::size_type prefix = digits.find("0x");
  if (prefix != std::string::npos)
  {
    digits.erase(prefix, 2);
  }
  mp_int big;
  if (mp_init(&big) != MP_OKAY)
  {
    PyErr_NoMemory();
    return nullptr;
  }
  if (mp_read_radix(&big, digits.c_str(), 16) != MP_OKAY)
  {
    mp_clear(&big);
    PyErr_NoMemory();
    return nullptr;
  }
  return Tcl_NewBignumObj(&big); // takes the digits and clears big
}

// Goes through hexadecimal text, the reverse of NewTclBignum. It only reads `big`; the caller
// still has to clear it. A negative number keeps its minus sign in the text.
PyObject* IntFromBignum(mp_int* big)
{
  int size = 0;
  if (mp_radix_size(big, 16, &size) != MP_OKAY || size <= 0)
  {
    return PyErr_NoMemory();
  }
  std::vector<char> digits(static_cast<size_t>(size) + 1, '\0');
  if (mp_toradix_n(big, digits.data(), 16, size) != MP_OKAY)
  {
    return PyErr_NoMemory();
  }
  return PyLong_FromString(digits.data(), nullptr, 16);
}

// Converts a tuple's or list's items. A list may change under str() of an
// element, so its size is read afresh and each item is held while in use.
Tcl_Obj* ListToTcl(PyObject* sequence)
{
  if (Py_EnterRecursiveCall(" while converting a Python value to a Tcl list"))
  {
    return nullptr;
  }
  Tcl_Obj* inlineItems[InlineArgs];
  std::vector<Tcl_Obj*> heapItems;
  Tcl_Obj** items = inlineItems;
  Py_ssize_t count = 0;
  bool failed = false;
  for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(sequence); ++i)
  {
    PyObject* item = PySequence_Fast_GET_ITEM(sequence, i);
    Py_INCREF(item);
    Tcl_Obj* converted = ToTcl(item);
    Py_DECREF(item);
    if (!converted)
    {
      failed = true;
      break;
    }
    // Each converted item gets a reference of its own. A fresh value starts at zero, while one
    // taken from a Tcl_Obj wrapper is shared, and the loop at the end can drop this one reference
    // in both cases.
    Tcl_IncrRefCount(converted);
    if (count == InlineArgs && items == inlineItems)
    {
      // The 65th item moves the first 64 to the heap; shorter lists need no allocation here.
      heapItems.assign(inlineItems, inlineItems + count);
    }
    if (count >= InlineArgs)
    {
      heapItems.push_back(converted);
      // push_back may have moved the storage, so the pointer is taken again after each addition.
      items = heapItems.data();
    }
    else
    {
      items[count] = converted;
    }
    ++count;
  }
  Py_LeaveRecursiveCall();
  Tcl_Obj* list = nullptr;
  if (!failed && !TooLong(count))
  {
    list = Tcl_NewListObj(static_cast<int>(count), items);
  }
  // Runs on success and on failure alike. On success the list holds its own references, so the
  // items live on in it; on failure this frees the ones that nobody else holds.
  for (Py_ssize_t i = 0; i < count; ++i)
  {
    Tcl_DecrRefCount(items[i]);
  }
  return list;
}

// Gives a tuple whose items come from FromTcl, so nested lists become nested tuples. A value that
// cannot be read as a list raises TclError with the interpreter's message.
PyObject* ListFromTcl(Tcl_Interp* interp, Tcl_Obj* value)
{
  int count = 0;
  Tcl_Obj** elements = nullptr;
  if (Tcl_ListObjGetElements(interp, value, &count, &elements) != TCL_OK)
  {
    return SetTclError(interp);
  }
  if (Py_EnterRecursiveCall(" while converting a Tcl list"))
  {
    return nullptr;
  }
  PyObject* result = PyTuple_New(count);
  for (int i = 0; result && i < count; ++i)
  {
    PyObject* item = FromTcl(interp, elements[i]);
    if (!item)
    {
      // Slots not yet filled are null, which the tuple's deallocation accepts, so a partly built
      // tuple can simply be released.
      Py_CLEAR(result);
      break;
    }
    PyTuple_SET_ITEM(result, i, item);
  }
  Py_LeaveRecursiveCall();
  return result;
}

// The wrapper holds one reference to the Tcl value, which TclObj_Dealloc gives back. CachedString
// stays null until the `string` attribute is first read.
PyObject* NewTclObjWrapper(Tcl_Obj* value)
{
  TclObjObject* self = PyObject_New(TclObjObject, State.TclObjType);
  if (!self)
  {
    return nullptr;
  }
  self->TclValue = value;
  Tcl_IncrRefCount(value);
  self->CachedString = nullptr;
  return reinterpret_cast<PyObject*>(self);
}

} // namespace

// Fills Data and Length with the string in Tcl's form. In the quick case Data points into the
// UTF-8 that Python keeps inside `str`; otherwise it points into Buffer. So both `str` and this
// object must outlive the use of Data. On failure a Python error is set.
bool TclText::Set(PyObject* str)
{
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(str, &size);
  this->HasNul = false;
  // The quick path needs text that reads the same in both forms: no zero byte and no character
  // beyond the BMP. Python stores a string with four bytes per character only if it has such a
  // character, so the kind answers that without a scan.
  if (utf8 && !TooLong(size) && PyUnicode_KIND(str) != PyUnicode_4BYTE_KIND &&
    !std::memchr(utf8, 0, static_cast<size_t>(size)))
  {
    this->Data = utf8;
    this->Length = static_cast<int>(size);
    return true;
  }
  // An error here is either the length overflow, which is final, or a failed encoding. No error
  // means that the text is valid but needs rewriting below.
  if (PyErr_Occurred())
  {
    // Lone surrogates: text that came from undecodable bytes goes back as
    // those bytes, as Python's own file system encoding does.
    if (!PyErr_ExceptionMatches(PyExc_UnicodeEncodeError))
    {
      return false;
    }
    PyErr_Clear();
  }
  PyObject* escaped = nullptr;
  if (!utf8)
  {
    // This handler covers only U+DC80 to U+DCFF, turning U+DCE9 into the byte E9. Any other lone
    // surrogate makes the encoding fail, and that error goes to the caller.
    escaped = PyUnicode_AsEncodedString(str, "utf-8", "surrogateescape");
    if (!escaped)
    {
      return false;
    }
    utf8 = PyBytes_AS_STRING(escaped);
    size = PyBytes_GET_SIZE(escaped);
  }
  // NUL and characters beyond the BMP take Tcl's own forms.
  this->Buffer.clear();
  this->Buffer.reserve(static_cast<size_t>(size) + 16);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
  const unsigned char* end = p + size;
  while (p < end)
  {
    unsigned c = *p;
    if (c == 0)
    {
      AppendUtf(this->Buffer, 0);
      this->HasNul = true;
      ++p;
    }
    else if (c >= 0xF0 && c <= 0xF4 && end - p >= 4 && IsContinuation(p[1]) &&
      IsContinuation(p[2]) && IsContinuation(p[3]))
    {
      Py_UCS4 ch =
        ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
      // For U+1F600 the remainder is 0xF600. Its upper ten bits, 0x3D, give 0xD83D and its lower
      // ten, 0x200, give 0xDE00, so four bytes become the six bytes ED A0 BD ED B8 80.
      ch -= 0x10000;
      AppendUtf(this->Buffer, 0xD800 + (ch >> 10));
      AppendUtf(this->Buffer, 0xDC00 + (ch & 0x3FF));
      p += 4;
    }
    else
    {
      this->Buffer += static_cast<char>(c);
      ++p;
    }
  }
  // Releasing the bytes is possible only now, since `utf8` and `p` point into them when `escaped`
  // was used.
  Py_XDECREF(escaped);
  // Checked again because the rewriting can lengthen the text: a NUL grows from one byte to two,
  // and a four-byte character to six.
  if (TooLong(static_cast<Py_ssize_t>(this->Buffer.size())))
  {
    return false;
  }
  this->Data = this->Buffer.c_str();
  this->Length = static_cast<int>(this->Buffer.size());
  return true;
}

bool TclText::SetWithoutNul(PyObject* str)
{
  if (!this->Set(str))
  {
    return false;
  }
  if (this->HasNul)
  {
    PyErr_SetString(PyExc_ValueError, "embedded null character");
    return false;
  }
  return true;
}

// Borrows the value's own string form without a copy. Data stays usable only while the value is
// alive and its string form is unchanged.
void TclText::Set(Tcl_Obj* value)
{
  this->Data = Tcl_GetStringFromObj(value, &this->Length);
}

// Follows the protocol of PyArg_ParseTuple's "O&" converters: 1 for success, 0 with a Python error
// set. The result borrows from `object`, so that must stay alive while the text is used.
int TextConverter(PyObject* object, void* out)
{
  TclText* text = static_cast<TclText*>(out);
  if (PyUnicode_Check(object))
  {
    return text->Set(object) ? 1 : 0;
  }
  if (Py_IS_TYPE(object, State.TclObjType))
  {
    text->Set(reinterpret_cast<TclObjObject*>(object)->TclValue);
    return 1;
  }
  PyErr_Format(PyExc_TypeError, "must be str or Tcl_Obj, not %.50s", Py_TYPE(object)->tp_name);
  return 0;
}

// Reverse of TclText::Set. Text that decodes as ordinary UTF-8 takes the quick way; the
// byte-by-byte pass runs only after a decoding error, and any other error, such as lack of memory,
// is returned as it is.
PyObject* StrFromTcl(const char* data, Py_ssize_t length)
{
  // Plain UTF-8 means the same text to both sides.
  PyObject* result = PyUnicode_DecodeUTF8(data, length, nullptr);
  if (result || !PyErr_ExceptionMatches(PyExc_UnicodeDecodeError))
  {
    return result;
  }
  PyErr_Clear();
  // Tcl's forms: C0 80 for NUL, surrogate pairs for characters beyond the
  // BMP; any other byte that is no valid sequence becomes a lone surrogate
  // (Python's surrogateescape), so that it goes back to Tcl as that byte.
  std::vector<Py_UCS4> chars;
  chars.reserve(static_cast<size_t>(length));
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
  const unsigned char* end = p + length;
  while (p < end)
  {
    unsigned c = *p;
    if (c < 0x80)
    {
      chars.push_back(c);
      p += 1;
      continue;
    }
    if (c == 0xC0 && p + 1 < end && p[1] == 0x80)
    {
      chars.push_back(0);
      p += 2;
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF && p + 1 < end && IsContinuation(p[1]))
    {
      chars.push_back(((c & 0x1F) << 6) | (p[1] & 0x3F));
      p += 2;
      continue;
    }
    if (c >= 0xE0 && c <= 0xEF && p + 2 < end && IsContinuation(p[1]) && IsContinuation(p[2]))
    {
      Py_UCS4 ch = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
      // A smaller result is an overlong form, for example E0 80 80. It falls through to the end of
      // the loop, where its bytes are escaped one at a time.
      if (ch >= 0x800)
      {
        if (ch >= 0xD800 && ch <= 0xDBFF && p + 5 < end && p[3] == 0xED && (p[4] & 0xF0) == 0xB0 &&
          IsContinuation(p[5]))
        {
          // The test above leaves only second halves, 0xDC00 to 0xDFFF. For ED A0 BD ED B8 80,
          // `ch` is 0xD83D and `low` is 0xDE00, so the sum is 0x10000 + 0xF400 + 0x200 = 0x1F600.
          Py_UCS4 low = 0xD000 | ((p[4] & 0x3F) << 6) | (p[5] & 0x3F);
          chars.push_back(0x10000 + ((ch - 0xD800) << 10) + (low - 0xDC00));
          p += 6;
          continue;
        }
        chars.push_back(ch);
        p += 3;
        continue;
      }
    }
    if (c >= 0xF0 && c <= 0xF4 && p + 3 < end && IsContinuation(p[1]) && IsContinuation(p[2]) &&
      IsContinuation(p[3]))
    {
      Py_UCS4 ch =
        ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
      if (ch >= 0x10000 && ch <= 0x10FFFF)
      {
        chars.push_back(ch);
        p += 4;
        continue;
      }
    }
    // Here `c` is at least 0x80, so the result lies in U+DC80 to U+DCFF, the range that
    // TclText::Set turns back into single bytes. A stray E9 becomes U+DCE9. Only one byte is
    // consumed, so the next one gets its own chance to start a sequence.
    chars.push_back(0xDC00 + c);
    p += 1;
  }
  return PyUnicode_FromKindAndData(
    PyUnicode_4BYTE_KIND, chars.data(), static_cast<Py_ssize_t>(chars.size()));
}

PyObject* StrFromTclObj(Tcl_Obj* value)
{
  // A value that has its string form already needs no call into Tcl.
  if (value->bytes)
  {
    return StrFromTcl(value->bytes, value->length);
  }
  int length = 0;
  const char* data = Tcl_GetStringFromObj(value, &length);
  return StrFromTcl(data, length);
}

// Raises TclError with the interpreter's current result as the message, so it must be called
// before anything else changes that result. It returns null in every case, which lets callers
// write `return SetTclError(...)`. If the message itself cannot be converted, that error stands
// instead.
PyObject* SetTclError(Tcl_Interp* interp)
{
  PyObject* message = StrFromTclObj(Tcl_GetObjResult(interp));
  if (message)
  {
    PyErr_SetObject(State.TclError, message);
    Py_DECREF(message);
  }
  return nullptr;
}

PyObject* SetTclErrorText(const char* message)
{
  PyErr_SetString(State.TclError, message);
  return nullptr;
}

// Sets RuntimeError on a mismatch. The methods of the interpreter object in this file call it
// before they touch Tcl.
bool CheckThread(TkappObject* self)
{
  if (self->TclThreadId == Tcl_GetCurrentThread())
  {
    return true;
  }
  PyErr_SetString(PyExc_RuntimeError,
    "this Tcl interpreter can only be used from the thread that created it");
  return false;
}

// FromTcl and IntFromTcl tell values apart by comparing type pointers with this table, so it has
// to be filled before they are used. Types that Tcl does not give out by name are found by making
// a value of that type and reading its pointer.
void LookUpTclObjTypes()
{
  TclObjTypes& t = State.Types;
  t.Boolean = Tcl_GetObjType("boolean");
  t.ByteArray = Tcl_GetObjType("bytearray");
  t.Double = Tcl_GetObjType("double");
  t.Int = Tcl_GetObjType("int");
  t.WideInt = Tcl_GetObjType("wideInt");
  t.List = Tcl_GetObjType("list");
  t.ProcBody = Tcl_GetObjType("procbody");
  t.String = Tcl_GetObjType("string");

  // Reading "yes" as a boolean leaves the type Tcl uses for boolean words on the value, which can
  // differ from the registered "boolean" type.
  Tcl_Obj* probe = Tcl_NewStringObj("yes", 3);
  Tcl_IncrRefCount(probe);
  int flag = 0;
  Tcl_GetBooleanFromObj(nullptr, probe, &flag);
  t.BooleanString = probe->typePtr;
  Tcl_DecrRefCount(probe);

  // This is 2 to the power 64, one more than 64 bits can hold, so Tcl cannot store it in a
  // narrower integer type and the new value shows the bignum type.
  probe = Tcl_NewStringObj("0x10000000000000000", -1);
  Tcl_IncrRefCount(probe);
  mp_int big;
  if (Tcl_GetBignumFromObj(nullptr, probe, &big) == TCL_OK)
  {
    // Takes over the digits of `big`, so there is no mp_clear on this path.
    Tcl_Obj* bignum = Tcl_NewBignumObj(&big);
    Tcl_IncrRefCount(bignum);
    t.Bignum = bignum->typePtr;
    Tcl_DecrRefCount(bignum);
  }
  Tcl_DecrRefCount(probe);

  if (!t.ByteArray)
  {
    probe = Tcl_NewByteArrayObj(nullptr, 0);
    Tcl_IncrRefCount(probe);
    t.ByteArray = probe->typePtr;
    Tcl_DecrRefCount(probe);
  }
  // A type that is not there must never match a pure string (null type).
  const Tcl_ObjType** all[] = { &t.Boolean, &t.BooleanString, &t.ByteArray, &t.Double, &t.Int,
    &t.WideInt, &t.Bignum, &t.List, &t.ProcBody, &t.String };
  // Static, because the table keeps this address after the function returns.
  static const Tcl_ObjType none = { "", nullptr, nullptr, nullptr, nullptr };
  for (const Tcl_ObjType** p : all)
  {
    if (!*p)
    {
      *p = &none;
    }
  }
}

// Picks the Tcl type by the Python type; anything not listed goes through str(). Returns null with
// a Python error set on failure. A new value has no reference yet, while a Tcl_Obj gives the very
// value its wrapper holds, so a caller must add a reference before dropping one and must not
// modify the result in place.
Tcl_Obj* ToTcl(PyObject* value)
{
  // The common exact types first: the subtype checks below cost more.
  if (PyUnicode_CheckExact(value))
  {
    return NewTclString(value);
  }
  if (PyLong_CheckExact(value))
  {
    int overflow = 0;
    long long number = PyLong_AsLongLongAndOverflow(value, &overflow);
    // A number beyond 64 bits is not finished here: it falls through to the general integer branch
    // below, which makes a bignum.
    if (!overflow && !(number == -1 && PyErr_Occurred()))
    {
      return Tcl_NewWideIntObj(number);
    }
  }
  if (PyUnicode_Check(value))
  {
    return NewTclString(value);
  }
  if (PyBytes_Check(value))
  {
    if (TooLong(PyBytes_GET_SIZE(value)))
    {
      return nullptr;
    }
    return Tcl_NewByteArrayObj(reinterpret_cast<const unsigned char*>(PyBytes_AS_STRING(value)),
      static_cast<int>(PyBytes_GET_SIZE(value)));
  }
  if (PyByteArray_Check(value))
  {
    if (TooLong(PyByteArray_GET_SIZE(value)))
    {
      return nullptr;
    }
    return Tcl_NewByteArrayObj(
      reinterpret_cast<const unsigned char*>(PyByteArray_AS_STRING(value)),
      static_cast<int>(PyByteArray_GET_SIZE(value)));
  }
  // Has to come before the integer test, because bool is a subclass of int and True would
  // otherwise arrive in Tcl as a plain 1.
  if (PyBool_Check(value))
  {
    return Tcl_NewBooleanObj(value == Py_True);
  }
  if (PyLong_Check(value))
  {
    int overflow = 0;
    long long number = PyLong_AsLongLongAndOverflow(value, &overflow);
    if (overflow)
    {
      return NewTclBignum(value);
    }
    if (number == -1 && PyErr_Occurred())
    {
      return nullptr;
    }
    return Tcl_NewWideIntObj(number);
  }
  if (PyFloat_Check(value))
  {
    return Tcl_NewDoubleObj(PyFloat_AS_DOUBLE(value));
  }
  if (PyTuple_Check(value) || PyList_Check(value))
  {
    return ListToTcl(value);
  }
  if (Py_IS_TYPE(value, State.TclObjType))
  {
    return reinterpret_cast<TclObjObject*>(value)->TclValue;
  }
  PyObject* text = PyObject_Str(value);
  if (!text)
  {
    return nullptr;
  }
  Tcl_Obj* result = NewTclString(text);
  Py_DECREF(text);
  return result;
}

// Chooses the Python type by the value's current internal type, not by its text: a pure string
// "12" gives the str "12", while a value Tcl has already computed as an integer gives an int. A
// type without a branch here, or a boolean or wide integer that fails to convert, ends up in a
// Tcl_Obj wrapper, so nothing is lost.
PyObject* FromTcl(Tcl_Interp* interp, Tcl_Obj* value)
{
  const Tcl_ObjType* type = value->typePtr;
  const TclObjTypes& t = State.Types;
  if (!type || type == t.String)
  {
    return StrFromTclObj(value);
  }
  if (type == t.Int)
  {
    // Read directly, as often as lists of numbers need it.
    return PyLong_FromLong(value->internalRep.longValue);
  }
  if (type == t.WideInt)
  {
    Tcl_WideInt number = 0;
    if (Tcl_GetWideIntFromObj(nullptr, value, &number) == TCL_OK)
    {
      return PyLong_FromLongLong(number);
    }
  }
  if (type == t.List)
  {
    return ListFromTcl(interp, value);
  }
  else if (type == t.Double)
  {
    // Read directly: Tcl_GetDoubleFromObj refuses a NaN.
    return PyFloat_FromDouble(value->internalRep.doubleValue);
  }
  else if (type == t.Boolean || type == t.BooleanString)
  {
    int flag = 0;
    if (Tcl_GetBooleanFromObj(nullptr, value, &flag) == TCL_OK)
    {
      return PyBool_FromLong(flag);
    }
  }
  else if (type == t.ByteArray)
  {
    int length = 0;
    const unsigned char* bytes = Tcl_GetByteArrayFromObj(value, &length);
    return PyBytes_FromStringAndSize(reinterpret_cast<const char*>(bytes), length);
  }
  else if (type == t.Bignum)
  {
    return IntFromTcl(interp, value);
  }
  return NewTclObjWrapper(value);
}

// Unlike FromTcl, this also parses text, so the string "12" gives the int 12. Text that is no
// integer raises TclError with the message Tcl leaves in the interpreter. The first test spares
// values that are already narrow integers the cost of a bignum.
PyObject* IntFromTcl(Tcl_Interp* interp, Tcl_Obj* value)
{
  Tcl_WideInt number = 0;
  if ((value->typePtr == State.Types.Int || value->typePtr == State.Types.WideInt) &&
    Tcl_GetWideIntFromObj(nullptr, value, &number) == TCL_OK)
  {
    return PyLong_FromLongLong(number);
  }
  // Parsed as a bignum first: Tcl_GetWideIntFromObj would wrap a text
  // beyond 64 bits. Parsing leaves the narrowest integer type behind.
  mp_int big;
  if (Tcl_GetBignumFromObj(interp, value, &big) != TCL_OK)
  {
    return SetTclError(interp);
  }
  PyObject* result = nullptr;
  // The type is looked at again because the parse may have changed it: "12" is now a narrow
  // integer and is read directly, while 2 to the power 64 stays a bignum and goes through
  // IntFromBignum.
  if ((value->typePtr == State.Types.Int || value->typePtr == State.Types.WideInt) &&
    Tcl_GetWideIntFromObj(nullptr, value, &number) == TCL_OK)
  {
    result = PyLong_FromLongLong(number);
  }
  else
  {
    result = IntFromBignum(&big);
  }
  // Tcl_GetBignumFromObj hands out a copy that belongs to this function, so it is cleared on both
  // paths.
  mp_clear(&big);
  return result;
}

// ---------------------------------------------------------------------------
// The wrapper type _tkinter.Tcl_Obj

namespace
{

void TclObj_Dealloc(PyObject* object)
{
  TclObjObject* self = reinterpret_cast<TclObjObject*>(object);
  // The type is created at run time, so each instance holds a reference to it. The pointer is
  // saved first because the object is gone by the time that reference is dropped.
  PyTypeObject* type = Py_TYPE(object);
  Tcl_DecrRefCount(self->TclValue);
  Py_XDECREF(self->CachedString);
  PyObject_Free(object);
  Py_DECREF(type);
}

// Uses the cached string if the `string` attribute has made one, but does not store one itself, so
// str() alone adds no lasting copy.
PyObject* TclObj_Str(PyObject* object)
{
  TclObjObject* self = reinterpret_cast<TclObjObject*>(object);
  if (self->CachedString)
  {
    Py_INCREF(self->CachedString);
    return self->CachedString;
  }
  return StrFromTclObj(self->TclValue);
}

const char* TypeName(Tcl_Obj* value)
{
  return value->typePtr ? value->typePtr->name : "";
}

PyObject* TclObj_Repr(PyObject* object)
{
  TclObjObject* self = reinterpret_cast<TclObjObject*>(object);
  // snprintf cuts off a long type name at 49 characters. The "replace" handler below keeps a
  // character cut in half from raising a decoding error.
  char text[50];
  std::snprintf(text, sizeof(text), "<%s object at %p>", TypeName(self->TclValue),
    static_cast<void*>(self->TclValue));
  return PyUnicode_DecodeUTF8(text, static_cast<Py_ssize_t>(std::strlen(text)), "replace");
}

// Orders by the bytes of the string forms, with the shorter one first when one is the start of the
// other: "ab" comes before "abc". Numbers are compared as text too, so 10 sorts before 9. Anything
// that is not a pair of Tcl_Obj is left to Python's fallback.
PyObject* TclObj_RichCompare(PyObject* a, PyObject* b, int op)
{
  if (!Py_IS_TYPE(a, State.TclObjType) || !Py_IS_TYPE(b, State.TclObjType))
  {
    Py_RETURN_NOTIMPLEMENTED;
  }
  int result = 0;
  if (a != b)
  {
    int lengthA = 0;
    int lengthB = 0;
    const char* textA = Tcl_GetStringFromObj(reinterpret_cast<TclObjObject*>(a)->TclValue, &lengthA);
    const char* textB = Tcl_GetStringFromObj(reinterpret_cast<TclObjObject*>(b)->TclValue, &lengthB);
    int common = lengthA < lengthB ? lengthA : lengthB;
    result = std::memcmp(textA, textB, static_cast<size_t>(common));
    if (result == 0)
    {
      result = lengthA < lengthB ? -1 : (lengthA > lengthB ? 1 : 0);
    }
  }
  Py_RETURN_RICHCOMPARE(result, 0, op);
}

PyObject* TclObj_GetTypeName(PyObject* object, void*)
{
  return PyUnicode_FromString(TypeName(reinterpret_cast<TclObjObject*>(object)->TclValue));
}

// Makes the string on first use and keeps it in the wrapper. The cache holds one reference and
// each caller gets another.
PyObject* TclObj_GetString(PyObject* object, void*)
{
  TclObjObject* self = reinterpret_cast<TclObjObject*>(object);
  if (!self->CachedString)
  {
    self->CachedString = StrFromTclObj(self->TclValue);
    if (!self->CachedString)
    {
      return nullptr;
    }
  }
  Py_INCREF(self->CachedString);
  return self->CachedString;
}

PyGetSetDef TclObj_GetSet[] = {
  { "typename", TclObj_GetTypeName, nullptr, "name of the Tcl type", nullptr },
  { "string", TclObj_GetString, nullptr,
    "the string representation of this object, either as string or Unicode", nullptr },
  { nullptr, nullptr, nullptr, nullptr, nullptr },
};

PyType_Slot TclObj_Slots[] = {
  { Py_tp_dealloc, reinterpret_cast<void*>(TclObj_Dealloc) },
  { Py_tp_repr, reinterpret_cast<void*>(TclObj_Repr) },
  { Py_tp_str, reinterpret_cast<void*>(TclObj_Str) },
  { Py_tp_hash, reinterpret_cast<void*>(PyObject_HashNotImplemented) },
  { Py_tp_richcompare, reinterpret_cast<void*>(TclObj_RichCompare) },
  { Py_tp_getset, TclObj_GetSet },
  { 0, nullptr },
};

// Python code cannot call the type to make an instance, so it cannot produce one with TclValue
// unset, which TclObj_Dealloc releases without a test.
PyType_Spec TclObj_Spec = { "_tkinter.Tcl_Obj", sizeof(TclObjObject), 0,
  Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, TclObj_Slots };

} // namespace

// Returns a new reference, or null with a Python error set. The wrapper code and the type checks
// read State.TclObjType, so the result must be stored there before any value is converted.
PyTypeObject* CreateTclObjType()
{
  return reinterpret_cast<PyTypeObject*>(PyType_FromSpec(&TclObj_Spec));
}

// ---------------------------------------------------------------------------
// Splitting, merging and flattening

namespace
{

// Text to split: str and Tcl_Obj as Tcl text, bytes and bytearray as the
// UTF-8 bytes they hold. Sets TypeError for anything else.
bool SplitInput(PyObject* arg, const char* name, TclText& text, std::string& bytes)
{
  if (PyBytes_Check(arg) || PyByteArray_Check(arg))
  {
    char* data = PyBytes_Check(arg) ? PyBytes_AS_STRING(arg) : PyByteArray_AS_STRING(arg);
    Py_ssize_t size = PyBytes_Check(arg) ? PyBytes_GET_SIZE(arg) : PyByteArray_GET_SIZE(arg);
    if (TooLong(size))
    {
      return false;
    }
    // Copied, so that `text` does not depend on the buffer of a bytearray, which can change. The
    // caller must keep `bytes` alive as long as it uses `text`.
    bytes.assign(data, static_cast<size_t>(size));
    text.Data = bytes.c_str();
    text.Length = static_cast<int>(size);
    return true;
  }
  if (PyUnicode_Check(arg) || Py_IS_TYPE(arg, State.TclObjType))
  {
    return TextConverter(arg, &text) != 0;
  }
  PyErr_Format(PyExc_TypeError, "%s() argument must be str, bytes or tuple, not %.50s", name,
    Py_TYPE(arg)->tp_name);
  return false;
}

// Splits a Tcl list text; no interpreter, so a malformed list is the text.
PyObject* SplitText(const char* data, int length)
{
  Tcl_Obj* value = Tcl_NewStringObj(data, length);
  Tcl_IncrRefCount(value);
  int count = 0;
  Tcl_Obj** elements = nullptr;
  PyObject* result = nullptr;
  if (Tcl_ListObjGetElements(nullptr, value, &count, &elements) != TCL_OK)
  {
    result = StrFromTcl(data, length);
  }
  else if (count == 0)
  {
    result = PyUnicode_FromString("");
  }
  else if (count == 1)
  {
    // A single element loses one level of quoting and is not split further: "{a b}" gives the str
    // "a b". This is also where the recursion ends for plain words.
    result = StrFromTclObj(elements[0]);
  }
  else if (!Py_EnterRecursiveCall(" while splitting a Tcl list"))
  {
    result = PyTuple_New(count);
    for (int i = 0; result && i < count; ++i)
    {
      int itemLength = 0;
      const char* item = Tcl_GetStringFromObj(elements[i], &itemLength);
      // Each element is split in its turn: "a {b c}" gives ("a", ("b", "c")). `value` holds the
      // elements, so `item` stays valid during the call.
      PyObject* part = SplitText(item, itemLength);
      if (!part)
      {
        Py_CLEAR(result);
        break;
      }
      PyTuple_SET_ITEM(result, i, part);
    }
    Py_LeaveRecursiveCall();
  }
  Tcl_DecrRefCount(value);
  return result;
}

// Returns a new reference, to `arg` itself when nothing in it needs splitting. That identity is
// how the tuple branch notices a change: for ("a", "b c") the first part is the same object, the
// second is not, and the result is ("a", ("b", "c")). Inside a tuple only strings and further
// tuples are looked at; other items pass through.
PyObject* SplitObject(PyObject* arg)
{
  if (PyTuple_Check(arg))
  {
    if (Py_EnterRecursiveCall(" while splitting a tuple"))
    {
      return nullptr;
    }
    Py_ssize_t size = PyTuple_GET_SIZE(arg);
    PyObject* result = nullptr;
    bool failed = false;
    for (Py_ssize_t i = 0; i < size; ++i)
    {
      PyObject* item = PyTuple_GET_ITEM(arg, i);
      PyObject* part = SplitObject(item);
      if (!part)
      {
        failed = true;
        break;
      }
      if (!result && part != item)
      {
        // First changed element: the new tuple shares the ones before it.
        result = PyTuple_New(size);
        if (!result)
        {
          Py_DECREF(part);
          failed = true;
          break;
        }
        for (Py_ssize_t k = 0; k < i; ++k)
        {
          PyObject* same = PyTuple_GET_ITEM(arg, k);
          Py_INCREF(same);
          PyTuple_SET_ITEM(result, k, same);
        }
      }
      if (result)
      {
        PyTuple_SET_ITEM(result, i, part);
      }
      else
      {
        Py_DECREF(part);
      }
    }
    Py_LeaveRecursiveCall();
    if (failed)
    {
      Py_XDECREF(result);
      return nullptr;
    }
    if (!result)
    {
      Py_INCREF(arg);
      return arg;
    }
    return result;
  }
  if (PyUnicode_Check(arg))
  {
    TclText text;
    if (!text.Set(arg))
    {
      return nullptr;
    }
    Tcl_Obj* value = Tcl_NewStringObj(text.Data, text.Length);
    Tcl_IncrRefCount(value);
    int count = 0;
    Tcl_Obj** elements = nullptr;
    // Strings with one element, none, or malformed list syntax stay as they are, so "{a b}" inside
    // a tuple keeps its braces, unlike in SplitText.
    bool several = Tcl_ListObjGetElements(nullptr, value, &count, &elements) == TCL_OK && count > 1;
    Tcl_DecrRefCount(value);
    if (several)
    {
      return SplitText(text.Data, text.Length);
    }
  }
  Py_INCREF(arg);
  return arg;
}

// The string form of one merge element; its buffer lives in `keep`.
bool StringForm(PyObject* item, std::vector<std::string>& keep, const char*& out)
{
  TclText text;
  std::string bytes;
  if (PyUnicode_Check(item))
  {
    if (!text.Set(item))
    {
      return false;
    }
  }
  else if (PyBytes_Check(item) || PyByteArray_Check(item))
  {
    if (!SplitInput(item, "merge", text, bytes))
    {
      return false;
    }
  }
  else if (Py_IS_TYPE(item, State.TclObjType))
  {
    text.Set(reinterpret_cast<TclObjObject*>(item)->TclValue);
  }
  else
  {
    PyObject* str = PyObject_Str(item);
    if (!str)
    {
      return false;
    }
    bool ok = text.Set(str);
    if (ok)
    {
      // The copy must be made before `str` is released, since `text` may point into its UTF-8
      // data.
      keep.emplace_back(text.Data, static_cast<size_t>(text.Length));
    }
    Py_DECREF(str);
    if (!ok)
    {
      return false;
    }
    out = keep.back().c_str();
    return true;
  }
  // `text` and `bytes` end with this function, so the element is copied into `keep`. The pointer
  // handed out stays valid only while `keep` does not reallocate, which is why the caller reserves
  // its room beforehand.
  keep.emplace_back(text.Data, static_cast<size_t>(text.Length));
  out = keep.back().c_str();
  return true;
}

// Joins the items into one Tcl list text, allocated by Tcl, which the caller frees with ckfree;
// null means a Python error is set. With `noneEnds` the first None ends the list, so ("a", None,
// "b") gives "a".
char* MergeItems(PyObject* const* items, Py_ssize_t count, bool noneEnds)
{
  // Reserved so that no element moves and every c_str() stays valid.
  std::vector<std::string> keep;
  keep.reserve(static_cast<size_t>(count));
  std::vector<const char*> elements;
  std::vector<char*> merged;
  elements.reserve(static_cast<size_t>(count));
  bool failed = false;
  for (Py_ssize_t i = 0; i < count && !failed; ++i)
  {
    PyObject* item = items[i];
    if (noneEnds && item == Py_None)
    {
      break;
    }
    if (PyTuple_Check(item) || PyList_Check(item))
    {
      if (Py_EnterRecursiveCall(" while merging a Tcl list"))
      {
        failed = true;
        break;
      }
      Py_INCREF(item);
      PyObject* fast = PySequence_Fast(item, "");
      // A nested sequence is merged by itself and then quoted as a single element: ("a", ("b", "c
      // d")) gives first "b {c d}" and then "a {b {c d}}".
      char* part = fast
        ? MergeItems(PySequence_Fast_ITEMS(fast), PySequence_Fast_GET_SIZE(fast), true)
        : nullptr;
      Py_XDECREF(fast);
      Py_DECREF(item);
      Py_LeaveRecursiveCall();
      if (!part)
      {
        failed = true;
        break;
      }
      merged.push_back(part);
      elements.push_back(part);
      continue;
    }
    const char* text = nullptr;
    if (!StringForm(item, keep, text))
    {
      failed = true;
      break;
    }
    elements.push_back(text);
  }
  char* result = nullptr;
  if (!failed)
  {
    if (elements.size() > static_cast<size_t>(INT_MAX))
    {
      // Called only to set the OverflowError.
      TooLong(static_cast<Py_ssize_t>(elements.size()));
    }
    else
    {
      result = Tcl_Merge(static_cast<int>(elements.size()), elements.data());
      if (!result)
      {
        SetTclErrorText("merge failed");
      }
    }
  }
  // The nested texts are freed only after Tcl_Merge, because `elements` points at them. This also
  // runs after a failure.
  for (char* part : merged)
  {
    ckfree(part);
  }
  return result;
}

// Growing room for _flatten's result tuple.
bool FlattenGrow(PyObject*& tuple, Py_ssize_t& room, Py_ssize_t needed)
{
  // At least doubles the room, so that many small additions do not each copy the tuple.
  Py_ssize_t grown = room * 2 > needed ? room * 2 : needed;
  // On failure this sets the caller's `tuple` to null, so the cleanup in Tkinter_Flatten must
  // accept null.
  if (_PyTuple_Resize(&tuple, grown) < 0)
  {
    return false;
  }
  room = grown;
  return true;
}

// Appends the leaves of `item` in order, leaving out None. `count` is the number of slots filled
// and `room` the size of the tuple; both are shared by all levels of the recursion.
bool FlattenInto(PyObject* item, int depth, PyObject*& tuple, Py_ssize_t& room, Py_ssize_t& count)
{
  if (depth > 1000)
  {
    PyErr_SetString(PyExc_ValueError, "nesting too deep in _flatten");
    return false;
  }
  if (!PyList_Check(item) && !PyTuple_Check(item))
  {
    PyErr_SetString(PyExc_TypeError, "argument must be sequence");
    return false;
  }
  Py_ssize_t size = PySequence_Fast_GET_SIZE(item);
  if (count + size > room && !FlattenGrow(tuple, room, count + size))
  {
    return false;
  }
  for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(item); ++i)
  {
    PyObject* element = PySequence_Fast_GET_ITEM(item, i);
    if (PyList_Check(element) || PyTuple_Check(element))
    {
      Py_INCREF(element);
      bool ok = FlattenInto(element, depth + 1, tuple, room, count);
      Py_DECREF(element);
      if (!ok)
      {
        return false;
      }
    }
    else if (element != Py_None)
    {
      // Still needed after the reservation above, since nested items use up slots. For ((1, 2), 3)
      // the room is 2; the inner tuple fills both, so 3 makes it grow to 4, and Tkinter_Flatten
      // cuts the result to 3.
      if (count >= room && !FlattenGrow(tuple, room, room + 1))
      {
        return false;
      }
      Py_INCREF(element);
      PyTuple_SET_ITEM(tuple, count, element);
      ++count;
    }
  }
  return true;
}

} // namespace

// Null gives an empty list text, and a tuple gives its items up to the first None. Anything else
// is one element, and there None is not an end mark but goes through str(). The caller frees the
// result with ckfree.
char* Merge(PyObject* args)
{
  if (!args)
  {
    return MergeItems(nullptr, 0, false);
  }
  if (PyTuple_Check(args))
  {
    return MergeItems(&PyTuple_GET_ITEM(args, 0), PyTuple_GET_SIZE(args), true);
  }
  return MergeItems(&args, 1, false);
}

PyObject* Tkapp_SplitList(PyObject* object, PyObject* args)
{
  TkappObject* self = reinterpret_cast<TkappObject*>(object);
  PyObject* arg = nullptr;
  if (!CheckThread(self) || !PyArg_ParseTuple(args, "O:splitlist", &arg))
  {
    return nullptr;
  }
  if (PyTuple_Check(arg))
  {
    Py_INCREF(arg);
    return arg;
  }
  if (PyList_Check(arg))
  {
    return PyList_AsTuple(arg);
  }
  // A Tcl value keeps its elements' types; a text gives texts.
  bool typed = Py_IS_TYPE(arg, State.TclObjType);
  Tcl_Obj* value = nullptr;
  if (typed)
  {
    value = reinterpret_cast<TclObjObject*>(arg)->TclValue;
  }
  else
  {
    TclText text;
    std::string bytes;
    if (!SplitInput(arg, "splitlist", text, bytes))
    {
      return nullptr;
    }
    if (PyUnicode_Check(arg) && text.HasNul)
    {
      PyErr_SetString(PyExc_TypeError,
        "splitlist() argument must be encoded string without null bytes, not str");
      return nullptr;
    }
    value = Tcl_NewStringObj(text.Data, text.Length);
  }
  // One reference covers both cases: it keeps a new value alive and protects a wrapped one during
  // the conversion. The release at the end frees only the new one.
  Tcl_IncrRefCount(value);
  int count = 0;
  Tcl_Obj** elements = nullptr;
  PyObject* result = nullptr;
  // Here the interpreter is passed, so malformed list text raises TclError, whereas Tkapp_Split
  // returns such text unchanged.
  if (Tcl_ListObjGetElements(self->Interpreter, value, &count, &elements) != TCL_OK)
  {
    SetTclError(self->Interpreter);
  }
  else
  {
    result = PyTuple_New(count);
    for (int i = 0; result && i < count; ++i)
    {
      // For a text "1 2" the result is ("1", "2"); a Tcl_Obj whose list holds integers gives (1,
      // 2).
      PyObject* item =
        typed ? FromTcl(self->Interpreter, elements[i]) : StrFromTclObj(elements[i]);
      if (!item)
      {
        Py_CLEAR(result);
        break;
      }
      PyTuple_SET_ITEM(result, i, item);
    }
  }
  Tcl_DecrRefCount(value);
  return result;
}

// Splits at every level, while Tkapp_SplitList splits only the outermost one. A list is first
// turned into a tuple, since SplitObject does not look inside lists.
PyObject* Tkapp_Split(PyObject* object, PyObject* args)
{
  TkappObject* self = reinterpret_cast<TkappObject*>(object);
  PyObject* arg = nullptr;
  if (!CheckThread(self) || !PyArg_ParseTuple(args, "O:split", &arg))
  {
    return nullptr;
  }
  if (PyTuple_Check(arg))
  {
    return SplitObject(arg);
  }
  if (PyList_Check(arg))
  {
    PyObject* tuple = PyList_AsTuple(arg);
    if (!tuple)
    {
      return nullptr;
    }
    PyObject* result = SplitObject(tuple);
    Py_DECREF(tuple);
    return result;
  }
  TclText text;
  std::string bytes;
  if (!SplitInput(arg, "split", text, bytes))
  {
    return nullptr;
  }
  return SplitText(text.Data, text.Length);
}

PyObject* Tkapp_Merge(PyObject* object, PyObject* args)
{
  if (!CheckThread(reinterpret_cast<TkappObject*>(object)))
  {
    return nullptr;
  }
  Py_ssize_t n = PyTuple_GET_SIZE(args);
  // A single argument is unpacked, so merge(("a", "b")) and merge("a", "b") give the same text.
  char* merged = Merge(n == 0 ? nullptr : (n == 1 ? PyTuple_GET_ITEM(args, 0) : args));
  if (!merged)
  {
    return nullptr;
  }
  PyObject* result = StrFromTcl(merged, static_cast<Py_ssize_t>(std::strlen(merged)));
  ckfree(merged);
  return result;
}

PyObject* Tkinter_Flatten(PyObject*, PyObject* args)
{
  PyObject* item = nullptr;
  if (!PyArg_ParseTuple(args, "O:_flatten", &item))
  {
    return nullptr;
  }
  // Only a first guess at the result's size, and it rejects objects without a length. Any empty
  // object with a length gives (), while a non-empty one that is neither list nor tuple gets its
  // TypeError from FlattenInto.
  Py_ssize_t room = PySequence_Size(item);
  if (room < 0)
  {
    return nullptr;
  }
  if (room == 0)
  {
    return PyTuple_New(0);
  }
  PyObject* tuple = PyTuple_New(room);
  if (!tuple)
  {
    return nullptr;
  }
  Py_ssize_t count = 0;
  // Cuts the tuple to the slots really filled, as skipped None items and doubled room leave empty
  // ones at the end.
  if (!FlattenInto(item, 0, tuple, room, count) || _PyTuple_Resize(&tuple, count) < 0)
  {
    Py_XDECREF(tuple);
    return nullptr;
  }
  return tuple;
}

} // namespace vtkOstrelTkinter
