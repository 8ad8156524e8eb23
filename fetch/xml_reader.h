// A streaming XML reader over the host's own library (expat on Linux, XmlLite on Windows):
// element starts and ends and a document type declaration, with names and attribute values in
// UTF-8 and names as written, prefix included (no namespace processing).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace quillo {

struct XmlCallbacks {
    void* user = nullptr;
    // `attributes` holds name, value, name, value, ..., then a null.
    void (*start)(void* user, const char* name, const char** attributes) = nullptr;
    void (*end)(void* user, const char* name) = nullptr;
    // A document type declaration ends the reading when the callback stops it; nothing it
    // declares is ever expanded before that.
    void (*doctype)(void* user, const char* name) = nullptr;
    // When it turns true the reading stops between two events, as stop() stops it.
    const std::atomic<bool>* cancel = nullptr;
};

class XmlReader {
  public:
    XmlReader();
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // False when the library could not make a reader.
    bool ready() const;
    // Reads the whole document, calling back for each event. False when it is not well-formed
    // XML (error() says why) or when a callback stopped the reading (error() is empty).
    bool read(std::string_view xml, const XmlCallbacks& callbacks);
    // From a callback: no further events.
    void stop();
    // Where the event being reported is, or where the document broke: the line counted from
    // 1, the column as the library counts it (expat from 0, XmlLite from 1).
    long line() const;
    long column() const;
    std::string error() const;

    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace quillo
