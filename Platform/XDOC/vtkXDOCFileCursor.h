/**
 * @class vtkXDOCFileCursor
 * @brief Sequential reads of an open file through a window of bounded size.
 *
 * The model file checks walk a file's structure without holding the file:
 * they peek at a few bytes, skip what they need not look at (a seek, no
 * read), or scan text a byte at a time. At most one window of the file is in
 * memory, whatever the file's size.
 */
#ifndef vtkXDOCFileCursor_h
#define vtkXDOCFileCursor_h

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

class vtkXDOCFileCursor
{
public:
  vtkXDOCFileCursor(int fd, std::uint64_t size, std::size_t window = std::size_t(1) << 20)
    : Fd(fd)
    , Size(size)
    , Buffer(window)
  {
  }

  std::uint64_t GetSize() const { return this->Size; }
  std::uint64_t GetPosition() const { return this->Base + this->At; }
  std::uint64_t GetRemaining() const
  {
    return this->GetPosition() >= this->Size ? 0 : this->Size - this->GetPosition();
  }
  /** True when a read of the file failed (not merely ended). */
  bool Failed() const { return this->ReadFailed; }

  /**
   * The next @a n bytes (at most the window) without moving on; null when
   * the file holds fewer.
   */
  const unsigned char* Peek(std::size_t n)
  {
    if (this->Have - this->At >= n)
    {
      return this->Buffer.data() + this->At;
    }
    if (n > this->Buffer.size() || !this->Fill(n))
    {
      return nullptr;
    }
    return this->Buffer.data() + this->At;
  }

  /** Moves on by @a n bytes; false when that passes the end of the file. */
  bool Skip(std::uint64_t n)
  {
    if (n > this->GetRemaining())
    {
      return false;
    }
    if (n <= this->Have - this->At)
    {
      this->At += static_cast<std::size_t>(n);
      return true;
    }
    this->Base = this->GetPosition() + n;
    this->At = this->Have = 0;
    return true;
  }

  /** Moves to @a position; false when it lies past the end of the file. */
  bool Seek(std::uint64_t position)
  {
    if (position > this->Size)
    {
      return false;
    }
    if (position >= this->Base && position <= this->Base + this->Have)
    {
      this->At = static_cast<std::size_t>(position - this->Base);
      return true;
    }
    this->Base = position;
    this->At = this->Have = 0;
    return true;
  }

  /** The next byte, or -1 at the end of the file. */
  int Get()
  {
    if (this->At < this->Have || this->Fill(1))
    {
      return this->Buffer[this->At++];
    }
    return -1;
  }
  /** The next byte without moving on, or -1. */
  int PeekByte()
  {
    if (this->At < this->Have || this->Fill(1))
    {
      return this->Buffer[this->At];
    }
    return -1;
  }

  /**
   * The next line without its end ("\n" or "\r\n"); false at the end of the
   * file. A line longer than @a limit is cut there and the rest skipped.
   */
  bool ReadLine(std::string& line, std::size_t limit = 4096)
  {
    line.clear();
    int c = this->Get();
    if (c < 0)
    {
      return false;
    }
    for (; c >= 0 && c != '\n'; c = this->Get())
    {
      if (line.size() < limit)
      {
        line.push_back(static_cast<char>(c));
      }
    }
    if (!line.empty() && line.back() == '\r')
    {
      line.pop_back();
    }
    return true;
  }

  /** Skips blanks and line ends; the next byte, or -1. */
  int SkipSpace()
  {
    for (;;)
    {
      int c = this->PeekByte();
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v')
      {
        return c;
      }
      ++this->At;
    }
  }

  /**
   * The next word (bytes up to a blank or line end), cut at @a limit bytes;
   * false at the end of the file.
   */
  bool ReadWord(std::string& word, std::size_t limit = 256)
  {
    word.clear();
    if (this->SkipSpace() < 0)
    {
      return false;
    }
    for (int c = this->PeekByte(); c >= 0; c = this->PeekByte())
    {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
      {
        break;
      }
      if (word.size() < limit)
      {
        word.push_back(static_cast<char>(c));
      }
      ++this->At;
    }
    return true;
  }

private:
  /** Keeps what is left of the window, reads on until @a n bytes are there. */
  bool Fill(std::size_t n)
  {
    const std::size_t left = this->Have - this->At;
    if (left > 0 && this->At > 0)
    {
      std::memmove(this->Buffer.data(), this->Buffer.data() + this->At, left);
    }
    this->Base += this->At;
    this->At = 0;
    this->Have = left;
    while (this->Have < n && this->Base + this->Have < this->Size)
    {
      std::uint64_t want = this->Size - (this->Base + this->Have);
      std::size_t room = this->Buffer.size() - this->Have;
      if (want > room)
      {
        want = room;
      }
      ssize_t got = ::pread(this->Fd, this->Buffer.data() + this->Have, static_cast<std::size_t>(want),
        static_cast<off_t>(this->Base + this->Have));
      if (got < 0 && errno == EINTR)
      {
        continue;
      }
      if (got <= 0)
      {
        this->ReadFailed = got < 0;
        // The file shrank since it was opened: its end is here.
        this->Size = this->Base + this->Have;
        break;
      }
      this->Have += static_cast<std::size_t>(got);
    }
    return this->Have >= n;
  }

  int Fd;
  std::uint64_t Size;
  std::vector<unsigned char> Buffer;
  std::uint64_t Base = 0; ///< file offset of Buffer[0]
  std::size_t At = 0;     ///< cursor within Buffer
  std::size_t Have = 0;   ///< valid bytes in Buffer
  bool ReadFailed = false;
};

/**
 * A count as files write it: decimal digits only, within 64 bits; false for
 * anything else (a sign, a blank, a fraction, an overflow).
 */
inline bool vtkXDOCParseCount(const std::string& word, std::uint64_t& count)
{
  if (word.empty() || word[0] < '0' || word[0] > '9')
  {
    return false;
  }
  errno = 0;
  char* end = nullptr;
  count = std::strtoull(word.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

#endif
