#pragma once

#include "core/input_type.h"
#include "core/read_buffer.h"
#include "identify/verdict.h"
#include "platform/mifare_key.h"

#include <QString>
#include <functional>

struct Context;
class AnsiCodec;
struct Settings;

// What a site's decode makes of a framed read, by the read's bytes alone: the text to
// identify, what kind of read it is for the site normalization (None: the text is the
// result as it is) and the raw read some normalizations look at.
struct Decoded {
    QString text;
    InputType inputType = InputType::None;
    QString raw = {};
};

// The site normalization a read is handed to: (text, input type, raw read), the text
// rewritten in place, the result returned. A reader channel starts with the real one.
using Normalizer = std::function<QString(QString &input, InputType inputType, QString &rawRead)>;
Normalizer siteNormalizer(Context &ctx);

// What a site's rule may ask of the reader besides its verdict: the beep of a rejected read,
// an answer written to the reader itself, the read forwarded to the mobile reader's port.
class ReaderSteps {
public:
    virtual ~ReaderSteps() = default;
    virtual void beep() = 0;
    virtual void answerReader(const QByteArray &bytes) = 0;
    virtual void forward(const QString &text) = 0;
};

// One framed read as a site's rule sees it: the settings and log, the read, the reader's
// steps, the site normalization and the reader key routine (loaded on first use).
struct SiteRead {
    Context &ctx;
    const ReadBuffer &frame;
    ReaderSteps &steps;
    const Normalizer &normalizer;
    MifareKey &mifareKey;

    // The site normalization of `text` as `type` with `rawRead`. Without a normalization the
    // read is refused with an error rather than handed on unchecked.
    QString normalize(QString text, InputType type, QString rawRead = {}) const;
    QString normalize(const Decoded &d) const { return normalize(d.text, d.inputType, d.raw); }
};

// The input of a decode: the framed read and what its reading depends on, nothing it could
// change.
struct DecodeInput {
    const ReadBuffer &read;
    const Settings &settings;
    const AnsiCodec &codec;
};

// The three steps of a site's rule for one reader, in the order a read takes them:
// `describe` writes the site's lines about the framed read (may be null), `decode` turns the
// read into a Decoded without side effects, `identify` confirms it and gives the verdict.
using Describe = void (*)(const SiteRead &);
using Decode = Decoded (*)(const DecodeInput &);
using Identify = Verdict (*)(const SiteRead &, const Decoded &);
