// Writing and reading dialog templates in the documented in-memory layout (see
// dialog_template.h). Texts are stored as 16-bit code units: characters outside the basic
// plane become surrogate pairs and are joined again when read.
#include "platform/user/dialog_template.h"

#include <cstring>

namespace platform {

namespace {

// Append-only buffer that stores each value low byte first. Its size doubles as the current
// offset, so alignment is measured from the start of the template.
class Writer {
  public:
    std::vector<std::byte> bytes;
    void word(WORD value) {
        bytes.push_back(static_cast<std::byte>(value & 0xFF));
        bytes.push_back(static_cast<std::byte>(value >> 8));
    }
    void dword(DWORD value) {
        word(static_cast<WORD>(value & 0xFFFF));
        word(static_cast<WORD>(value >> 16));
    }
    // Writes no length, only a closing zero unit, so a zero character inside the value would end
    // the text early for a reader.
    void text(const std::wstring& value) {
        for (wchar_t c : value) {
            auto code = static_cast<std::uint32_t>(c);
            if (code > 0xFFFF) {
                // Splits the 20 bits left after the subtraction: 0x1F600 becomes 0xF600, whose
                // upper ten bits give 0xD83D and lower ten 0xDE00.
                code -= 0x10000;
                word(static_cast<WORD>(0xD800 + (code >> 10)));
                word(static_cast<WORD>(0xDC00 + (code & 0x3FF)));
            } else {
                word(static_cast<WORD>(code));
            }
        }
        word(0);
    }
    void alignTo(std::size_t boundary) {
        while (bytes.size() % boundary)
            bytes.push_back(std::byte{0});
    }
};

// A cursor over memory it does not own, so the data must outlive it. Reads return false once the
// bytes run out, which lets callers chain them with ||.
class Reader {
  public:
    Reader(const void* data, std::size_t size)
        : base_(static_cast<const std::uint8_t*>(data)), size_(size) {}
    bool word(WORD& value) {
        // Checked before either byte is touched; on failure the offset stays where it was.
        if (offset_ + 2 > size_) return false;
        value = static_cast<WORD>(base_[offset_] | (base_[offset_ + 1] << 8));
        offset_ += 2;
        return true;
    }
    bool dword(DWORD& value) {
        WORD low, high;
        if (!word(low) || !word(high)) return false;
        value = low | (static_cast<DWORD>(high) << 16);
        return true;
    }
    bool shortValue(short& value) {
        WORD raw;
        if (!word(raw)) return false;
        value = static_cast<short>(raw);
        return true;
    }
    // Succeeds only on reaching the zero unit; data that ends first gives false, with the units
    // read so far left in value.
    bool text(std::wstring& value) {
        value.clear();
        for (WORD unit; word(unit);) {
            if (unit == 0) return true;
            if (unit >= 0xD800 && unit < 0xDC00) {
                WORD low;
                if (!word(low)) return false;
                // Reverses the writer's split: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                value.push_back(
                    static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
            } else {
                value.push_back(static_cast<wchar_t>(unit));
            }
        }
        return false;
    }
    // A field that is 0x0000 (none), 0xFFFF + ordinal, or a text.
    bool ordinalOrText(WORD& ordinal, std::wstring& value) {
        WORD first;
        ordinal = 0;
        value.clear();
        if (offset_ + 2 > size_) return false;
        // Peeks without advancing, because for a text this unit is already its first character and
        // text() must read it again.
        first = static_cast<WORD>(base_[offset_] | (base_[offset_ + 1] << 8));
        if (first == 0) return word(first);
        if (first == 0xFFFF) return word(first) && word(ordinal);
        return text(value);
    }
    bool alignTo(std::size_t boundary) {
        // Padding may carry the offset beyond the end, so the bound is tested afterwards.
        while (offset_ % boundary)
            ++offset_;
        return offset_ <= size_;
    }
    bool skip(std::size_t count) {
        offset_ += count;
        return offset_ <= size_;
    }

  private:
    const std::uint8_t* base_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

}  // namespace

std::vector<std::byte> buildDialogTemplate(const DialogDescription& description) {
    Writer out;
    // The font fields below are written unconditionally, and the parser reads them only when this
    // bit is set, so it is forced on.
    out.dword(description.style | DS_SETFONT);
    out.dword(description.exStyle);
    out.word(static_cast<WORD>(description.controls.size()));
    for (short value : {description.x, description.y, description.cx, description.cy})
        out.word(static_cast<WORD>(value));
    out.word(0);  // no menu
    out.word(0);  // the predefined dialog class
    out.text(description.caption);
    out.word(description.pointSize);
    out.text(description.fontFace);
    for (const DialogControl& control : description.controls) {
        // Texts leave the offset at any even value; an item due at 34 gets two zero bytes and
        // starts at 36.
        out.alignTo(4);
        out.dword(control.style);
        out.dword(0);
        for (short value : {control.x, control.y, control.cx, control.cy})
            out.word(static_cast<WORD>(value));
        out.word(control.id);
        out.word(0xFFFF);
        out.word(control.classAtom);
        // A nonzero resource id wins and the control's text is then not written.
        if (control.resourceId) {
            out.word(0xFFFF);
            out.word(control.resourceId);
        } else {
            out.text(control.text);
        }
        out.word(0);  // no creation data
    }
    return out.bytes;
}

bool parseDialogTemplate(const void* data, std::size_t size, DialogDescription& description) {
    if (!data) return false;
    Reader in(data, size);
    WORD count = 0, ordinal = 0;
    std::wstring ignored;
    // Clears earlier contents, so controls do not pile up on reuse. A later failure leaves the
    // fields read so far in place.
    description = DialogDescription{};
    // The order of the reads is the layout itself, and || stops at the first failure. Menu and
    // class are consumed but not kept.
    if (!in.dword(description.style) || !in.dword(description.exStyle) || !in.word(count) ||
        !in.shortValue(description.x) || !in.shortValue(description.y) ||
        !in.shortValue(description.cx) || !in.shortValue(description.cy) ||
        !in.ordinalOrText(ordinal, ignored) || !in.ordinalOrText(ordinal, ignored) ||
        !in.text(description.caption))
        return false;
    if ((description.style & DS_SETFONT) &&
        (!in.word(description.pointSize) || !in.text(description.fontFace)))
        return false;
    for (WORD i = 0; i < count; ++i) {
        DialogControl control;
        DWORD exStyle = 0;
        WORD extra = 0;
        std::wstring className;
        // The size word counts its own two bytes: 10 skips 8 more, while 0 to 2 skip none. The
        // item's extended style and a class given as text are read only to move past them.
        if (!in.alignTo(4) || !in.dword(control.style) || !in.dword(exStyle) ||
            !in.shortValue(control.x) || !in.shortValue(control.y) || !in.shortValue(control.cx) ||
            !in.shortValue(control.cy) || !in.word(control.id) ||
            !in.ordinalOrText(control.classAtom, className) ||
            !in.ordinalOrText(control.resourceId, control.text) || !in.word(extra) ||
            !in.skip(extra > 2 ? extra - 2 : 0))
            return false;
        description.controls.push_back(std::move(control));
    }
    return true;
}

}  // namespace platform
