// Large selection data in pieces: every byte sent once in order, an empty closing piece (also
// after data that fills its last piece exactly, and for no data), and a receiver that stops at
// the closing piece and refuses data past its limit.

#include "platform/sdl/SelectionIncr.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(SelectionIncr, DataGoesInPiecesThenAnEmptyOne)
{
    struct Case {
        size_t size, piece;
        std::vector<size_t> pieces; // sizes written, the closing 0 included
    } cases[] = {
        { 10, 4, { 4, 4, 2, 0 } },
        { 8, 4, { 4, 4, 0 } },
        { 0, 4, { 0 } },
        { (5 << 20) + 1, 256 << 10, {} },
    };
    for (const Case& c : cases) {
        auto data = std::make_shared<std::vector<uint8_t>>(c.size);
        for (size_t i = 0; i < c.size; ++i)
            (*data)[i] = static_cast<uint8_t>(i * 7 + i / 251);
        IncrSender sender(data, c.piece);
        IncrReceiver receiver(c.size);
        std::vector<size_t> sizes;
        while (!sender.Finished()) {
            std::span<const uint8_t> piece = sender.Next();
            sizes.push_back(piece.size());
            ASSERT_TRUE(receiver.Add(piece.data(), piece.size()));
            ASSERT_LE(sizes.size(), 100u);
        }
        EXPECT_TRUE(receiver.Done());
        EXPECT_EQ(receiver.Take(), *data);
        if (!c.pieces.empty())
            EXPECT_EQ(sizes, c.pieces);
        else
            EXPECT_EQ(sizes.size(), 22u); // 20 whole pieces, 1 byte, the closing piece
    }
}

TEST(SelectionIncr, AReceiverRefusesDataPastItsLimit)
{
    uint8_t bytes[6] = {};
    IncrReceiver receiver(10);
    EXPECT_TRUE(receiver.Add(bytes, 6));
    EXPECT_FALSE(receiver.Add(bytes, 6));
    EXPECT_TRUE(receiver.Done());
    EXPECT_TRUE(receiver.Take().empty());
    EXPECT_FALSE(receiver.Add(bytes, 1)); // nothing more after the end
}

TEST(SelectionIncr, PiecesFitTheServersRequests)
{
    EXPECT_EQ(IncrPieceSize(262140), 262040u);   // a server without big requests
    EXPECT_EQ(IncrPieceSize(16u << 20), 256u << 10); // never more than 256 KiB
}

} // namespace
