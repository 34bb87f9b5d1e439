#include "engine/dsp/ChannelBuffer.h"

#include <gtest/gtest.h>

namespace
{
TEST (ChannelBuffer, ResizeAllocatesKeepsAndReleases)
{
    ChannelBuffer buffer;
    EXPECT_FALSE (buffer.resize (34)); // no channels yet

    buffer.init (2);
    EXPECT_EQ (buffer.getNumChannels(), 2);
    EXPECT_FALSE (buffer.hasStorage());

    ASSERT_TRUE (buffer.resize (34));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 34; ++i)
            buffer.getChannel (c)[i] = float (c * 100 + i);

    // Growing keeps the samples and starts the new tail silent; shrinking keeps the head.
    ASSERT_TRUE (buffer.resize (71));
    EXPECT_EQ (buffer.getNumSamples(), 71);
    EXPECT_EQ (buffer.getChannel (1)[33], 133.0f);
    EXPECT_EQ (buffer.getChannel (1)[70], 0.0f);
    ASSERT_TRUE (buffer.resize (18));
    EXPECT_EQ (buffer.getChannel (0)[17], 17.0f);

    // Zero samples releases the storage and still succeeds; a later resize allocates again.
    EXPECT_TRUE (buffer.resize (0));
    EXPECT_FALSE (buffer.hasStorage());
    EXPECT_EQ (buffer.getChannel (0), nullptr);
    EXPECT_EQ (buffer.getChannel (1), nullptr);
    ASSERT_TRUE (buffer.resize (34));
    EXPECT_TRUE (buffer.hasStorage());
    EXPECT_NE (buffer.getChannel (1), nullptr);
}

TEST (ChannelBuffer, FailedResizeLeavesNoStorage)
{
    ChannelBuffer buffer;
    buffer.init (4);
    ASSERT_TRUE (buffer.resize (32));
    EXPECT_FALSE (buffer.resize (-1));
    EXPECT_FALSE (buffer.hasStorage());
    EXPECT_EQ (buffer.getChannel (3), nullptr);
    EXPECT_TRUE (buffer.resize (32)); // and recovers
}

TEST (ChannelBuffer, FreeAndInitAgain)
{
    ChannelBuffer buffer;
    buffer.init (8);
    ASSERT_TRUE (buffer.resize (64));
    buffer.free();
    EXPECT_EQ (buffer.getNumChannels(), 0);
    EXPECT_FALSE (buffer.resize (64));
    buffer.free(); // twice is harmless

    buffer.init (2);
    ASSERT_TRUE (buffer.resize (36));
    buffer.init (3); // re-init releases the old storage rather than leaking it
    EXPECT_EQ (buffer.getNumChannels(), 3);
    EXPECT_FALSE (buffer.hasStorage());
}
} // namespace
