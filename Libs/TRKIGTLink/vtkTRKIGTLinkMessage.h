/**
 * @class vtkTRKIGTLinkMessage
 * @brief Reads one OpenIGTLink message from its bytes: header, body, poses, metadata, status.
 *
 * No socket and no library state: the receiver thread hands it the 58 bytes
 * of a header and then the body, and gets back the poses, the metadata and
 * the status the message carries. Everything is outside input:
 *
 *  - a header whose version is not 1 to 3 or whose type is not printable
 *    ASCII is no header ("bad message header"), a body above
 *    MaximumBodySize is refused before it is read ("message too large");
 *    both end the connection, as the framing is lost;
 *  - a body whose CRC does not match, whose size does not fit its type, a
 *    pose with a non-finite entry, a TRANSFORM or TDATA rotation that is not
 *    orthonormal within 1e-3 or whose determinant is negative, an empty
 *    device name: the pose is dropped and the message counted as rejected;
 *  - header version 2 (the version 3 framing): the body starts with an
 *    extended header (uint16 size, at least 12; uint16 metadata header size;
 *    uint32 metadata size; uint32 message ID), then the content, then the
 *    metadata header (uint16 entry count, per entry uint16 key size, uint16
 *    value encoding, uint32 value size) and the keys and values, key then
 *    value per entry. Sizes that do not add up within the body reject the
 *    whole message. A key above MaximumKeySize bytes, a value above
 *    MaximumValueSize bytes, an empty key, more than MaximumEntries entries
 *    or more than MaximumMetadataSize bytes of them drop those entries (the
 *    message counts as rejected, its poses stay); so do the tools of a
 *    TDATA or QTDATA past MaximumPoses.
 *    Names, keys and values are cut at their first NUL and made valid UTF-8
 *    (every byte that does not start a well-formed sequence becomes U+FFFD).
 *
 * The metadata of a message belongs to every device whose pose it carries
 * (the header's device for TRANSFORM and POSITION, each tool for TDATA and
 * QTDATA). A metadata key "TransformStatus" (or, without it, "Status") says
 * whether the server trusts the pose: "OK" marks it valid; "INVALID",
 * "MISSING", "OUT_OF_VIEW", "OUT_OF_VOLUME" and "DISABLED", in any case,
 * mark it not valid; any other value leaves it valid. A STATUS message
 * marks the header's device: code 1 (OK) valid, any other code not valid.
 */
#ifndef vtkTRKIGTLinkMessage_h
#define vtkTRKIGTLinkMessage_h

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class vtkTRKIGTLinkMessage
{
public:
  static constexpr std::size_t HeaderSize = 58;
  /** Largest message body accepted; larger ones end the connection. */
  static constexpr std::uint64_t MaximumBodySize = 16u << 20;
  static constexpr std::size_t MaximumKeySize = 256;
  static constexpr std::size_t MaximumValueSize = 4096;
  static constexpr std::size_t MaximumEntries = 64;
  /** Keys and values kept of one message, in bytes; further entries are dropped. */
  static constexpr std::size_t MaximumMetadataSize = 16384;
  /** Poses kept of one message; the tools after them are dropped. */
  static constexpr std::size_t MaximumPoses = 4096;

  enum class Kind
  {
    Other,
    Transform,
    Position,
    TData,
    QTData,
    Status
  };

  /** What a header says. */
  struct Header
  {
    int Version = 0;
    Kind Type = Kind::Other;
    std::string DeviceName; ///< cleaned
    double Timestamp = 0;   ///< seconds
    std::uint64_t BodySize = 0;
    std::uint64_t Crc = 0;
  };

  enum class HeaderCheck
  {
    Ok,
    NotAHeader,
    TooLarge
  };

  /** Reads the 58 bytes at @a raw. */
  static HeaderCheck ReadHeader(const unsigned char* raw, Header& header);

  /** How the server marks a pose. */
  enum class Mark
  {
    None,    ///< says nothing: valid
    Valid,   ///< says OK
    Invalid  ///< says the tool is not tracked
  };

  struct NamedPose
  {
    std::string Name;
    double Matrix[16]; ///< row after row
  };

  /** What a body gave. */
  struct Content
  {
    std::vector<NamedPose> Poses;
    std::vector<std::pair<std::string, std::string>> Metadata;
    Mark Status = Mark::None; ///< from the metadata, or a STATUS message's code
    bool Dropped = false;     ///< something of it was refused
    /** True for types the stream reads (poses and status); others are skipped silently. */
    bool Known = false;
  };

  /** Reads a body of @a header.BodySize bytes at @a body. */
  static void ReadBody(const Header& header, const unsigned char* body, Content& content);

  /** Valid UTF-8 of the bytes up to the first NUL within @a size. */
  static std::string Clean(const unsigned char* p, std::size_t size);
  /** The mark a TransformStatus/Status value gives. */
  static Mark MarkOfValue(const std::string& value);
};

#endif
