// The chunks sealed and opened through OpenSSL must be libsodium's
// secretstream byte for byte: libsodium is the reference here.

#include "cardsafe/SecretStreamChunks.h"
#include "support/TestEnvironment.h"

#include <QtTest>

#include <sodium.h>

#include <cstring>
#include <vector>

using namespace quillane;
using State = SecretStreamChunks::State;
using Bytes = std::vector<unsigned char>;

namespace {
// The four stream tags come from libsodium itself, so every row and chunk below is checked against
// the same tag values the reference uses.
constexpr unsigned char kMessage = crypto_secretstream_xchacha20poly1305_TAG_MESSAGE;
constexpr unsigned char kPush = crypto_secretstream_xchacha20poly1305_TAG_PUSH;
constexpr unsigned char kRekey = crypto_secretstream_xchacha20poly1305_TAG_REKEY;
constexpr unsigned char kFinal = crypto_secretstream_xchacha20poly1305_TAG_FINAL;
// Each sealed chunk is the message plus kTag bytes, so every buffer below is sized as
// message.size() + kTag.
constexpr std::size_t kTag = SecretStreamChunks::kTagBytes;

// Gives repeatable filler bytes with no randomness, so any failing row gives the same input on
// every run. For example, with seed 1 byte 0 is 7919 & 0xff = 239.
Bytes noise(std::size_t size, unsigned seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((i * 131 + seed * 7919 + (i >> 8)) & 0xff);
    return bytes;
}

// A pushing and a pulling state over the same key and (random) stream header.
struct StatePair {
    State push {};
    State pull {};
    // init_push fills the header, and the pull state is then built from that same header and key,
    // so the two states match each other.
    explicit StatePair(unsigned seed)
    {
        const Bytes key = noise(crypto_secretstream_xchacha20poly1305_KEYBYTES, seed);
        unsigned char header[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
        crypto_secretstream_xchacha20poly1305_init_push(&push, header, key.data());
        crypto_secretstream_xchacha20poly1305_init_pull(&pull, header, key.data());
    }
};

// Compares the states' raw bytes, so any difference in key, nonce or other stored bytes fails the
// check.
bool sameState(const State &a, const State &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Passes empty inputs as a null pointer with length zero, so both implementations get exactly the
// same arguments for empty messages and associated data.
const unsigned char *orNull(const Bytes &bytes)
{
    return bytes.empty() ? nullptr : bytes.data();
}

// This is the libsodium reference seal. The ciphertext length output is not requested because the
// buffer size already fixes it.
Bytes sodiumPush(State &state, const Bytes &message, const Bytes &ad, unsigned char tag)
{
    Bytes sealed(message.size() + kTag);
    crypto_secretstream_xchacha20poly1305_push(
        &state, sealed.data(), nullptr, orNull(message), message.size(), orNull(ad), ad.size(), tag);
    return sealed;
}
} // namespace

// QtTest runs each private slot as a test, and each _data slot supplies the rows for the slot of
// the same name.
class TestSecretStreamChunks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void chunksMatchLibsodium_data();
    void chunksMatchLibsodium();
    void counterWrapRekeysAsLibsodium();
    void damagedChunkRefusedStateKept_data();
    void damagedChunkRefusedStateKept();
};

void TestSecretStreamChunks::initTestCase()
{
    // sodium_init returns -1 on failure and 0 or 1 on success.
    QVERIFY(sodium_init() >= 0);
}

// The loops give 13 sizes × 3 associated-data lengths × 4 tags, so 156 rows.
void TestSecretStreamChunks::chunksMatchLibsodium_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("adSize");
    QTest::addColumn<int>("tag");
    // Sizes on both sides of the 16-byte padding and the 64-byte blocks,
    // the stream's own chunk size and the header it binds.
    const int sizes[] = { 0, 1, 15, 16, 17, 47, 48, 63, 64, 65, 127, 1000, 65536 };
    for (const int size : sizes) {
        for (const int adSize : { 0, 5, 58 }) {
            for (const int tag : { kMessage, kPush, kRekey, kFinal }) {
                QTest::addRow("%d bytes, %d ad, tag %d", size, adSize, tag) << size << adSize << tag;
            }
        }
    }
}

// Three chunks in a row, so the state each leaves is checked through the
// next one too.
void TestSecretStreamChunks::chunksMatchLibsodium()
{
    QFETCH(int, size);
    QFETCH(int, adSize);
    QFETCH(int, tag);
    StatePair ours(unsigned(size + adSize));
    // Copying the pair gives both sides identical starting states, including the random header.
    StatePair reference = ours;
    SecretStreamChunks chunks;
    for (unsigned round = 0; round < 3; ++round) {
        const Bytes message = noise(std::size_t(size), round + 1);
        // Associated data is used only in the first round, so the later rounds check the
        // empty-data path after a chunk that carried it.
        const Bytes ad = round == 0 ? noise(std::size_t(adSize), 99) : Bytes();
        // The row's tag goes only on the last round, so a rekey or final tag changes the state
        // that sameState then compares.
        const unsigned char chunkTag = round == 2 ? static_cast<unsigned char>(tag) : kMessage;

        Bytes sealed(message.size() + kTag);
        chunks.push(ours.push, sealed.data(), orNull(message), message.size(), orNull(ad), ad.size(), chunkTag);
        const Bytes expected = sodiumPush(reference.push, message, ad, chunkTag);
        QVERIFY2(sealed == expected, qPrintable(QStringLiteral("round %1").arg(round)));
        QVERIFY(sameState(ours.push, reference.push));

        // One spare byte keeps data() valid when the message is empty. The vector is trimmed again
        // before the comparison.
        Bytes opened(message.size() + 1);
        // The sentinel 0xee is none of the four tags, so the check fails unless pull really writes
        // the tag.
        unsigned char openedTag = 0xee;
        QVERIFY(chunks.pull(ours.pull, opened.data(), openedTag, sealed.data(), sealed.size(), orNull(ad), ad.size()));
        opened.resize(message.size());
        QVERIFY(opened == message);
        QCOMPARE(int(openedTag), int(chunkTag));
        Bytes referenceOpened(message.size() + 1);
        unsigned char referenceTag = 0;
        QCOMPARE(crypto_secretstream_xchacha20poly1305_pull(&reference.pull, referenceOpened.data(), nullptr,
                     &referenceTag, expected.data(), expected.size(), orNull(ad), ad.size()),
            0);
        QVERIFY(sameState(ours.pull, reference.pull));
    }
}

// The 32-bit chunk counter wraps after 2^32 chunks, where libsodium rekeys.
void TestSecretStreamChunks::counterWrapRekeysAsLibsodium()
{
    // Setting the first four nonce bytes to 0xff puts libsodium's 32-bit counter at its maximum.
    // The first push therefore wraps it to zero and triggers the rekey, and the second round then
    // runs under the new key.
    StatePair ours(7);
    StatePair reference = ours;
    for (State *state : { &ours.push, &ours.pull, &reference.push, &reference.pull })
        std::memset(state->nonce, 0xff, 4);
    SecretStreamChunks chunks;
    const Bytes message = noise(100, 3);
    for (int round = 0; round < 2; ++round) {
        Bytes sealed(message.size() + kTag);
        chunks.push(ours.push, sealed.data(), message.data(), message.size(), nullptr, 0, kMessage);
        QVERIFY(sealed == sodiumPush(reference.push, message, {}, kMessage));
        QVERIFY(sameState(ours.push, reference.push));
        Bytes opened(message.size());
        unsigned char tag = 0;
        QVERIFY(chunks.pull(ours.pull, opened.data(), tag, sealed.data(), sealed.size(), nullptr, 0));
        QVERIFY(opened == message);
    }
    // The pushing and pulling states advance in lockstep from matching starts, so after both
    // rounds they must be byte-identical.
    QVERIFY(sameState(ours.pull, ours.push));
}

void TestSecretStreamChunks::damagedChunkRefusedStateKept_data()
{
    QTest::addColumn<int>("flipAt"); // byte of tag byte + cipher text + MAC; -1: the ad; -2: cut short
    // The 40 must stay equal to the message length used in the test, so that each row flips
    // exactly one byte of the sealed chunk.
    const int sealedSize = 40 + int(kTag);
    for (int at = 0; at < sealedSize; ++at)
        QTest::addRow("byte %d", at) << at;
    QTest::newRow("associated data") << -1;
    QTest::newRow("shorter than a tag") << -2;
}

void TestSecretStreamChunks::damagedChunkRefusedStateKept()
{
    QFETCH(int, flipAt);
    StatePair states(11);
    SecretStreamChunks chunks;
    const Bytes message = noise(40, 5);
    Bytes ad = noise(58, 6);
    // The chunk is sealed by libsodium and opened by our code, so only damage can make pull refuse
    // it.
    Bytes sealed = sodiumPush(states.push, message, ad, kFinal);
    if (flipAt >= 0)
        sealed[std::size_t(flipAt)] ^= 0x01;
    else if (flipAt == -1)
        ad[17] ^= 0x80;
    else
        sealed.resize(kTag - 1);

    // This snapshot shows whether a refused pull left the state untouched, so the stream could
    // still take a correct chunk afterwards.
    const State before = states.pull;
    Bytes opened(message.size(), 0);
    unsigned char tag = 0x5a;
    QVERIFY(!chunks.pull(states.pull, opened.data(), tag, sealed.data(), sealed.size(), ad.data(), ad.size()));
    QVERIFY(sameState(states.pull, before));
    QCOMPARE(int(tag), 0x5a);
    // The output was zero-filled beforehand, so any byte written before authentication failed
    // would show up here.
    QVERIFY(opened == Bytes(message.size(), 0)); // nothing of the content let out
}

QUILLANE_TEST_MAIN(TestSecretStreamChunks)
#include "tst_secretstreamchunks.moc"
