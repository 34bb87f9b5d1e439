#pragma once

#include "tests/editor/lcd/LcdTestSupport.h"

#include <vector>

namespace quorlin::test
{
/** One entry of a list's value map: the parameter's value and the item text that stands for it. */
struct ListEntry
{
    float value;
    const char* text;
};

/** A page test that checks a page's lists against their value maps. */
class LcdListTest : public LcdPageTest
{
protected:
    /** The item of a list whose text is `text`; 0 when there is none. */
    static int itemWithText (const juce::ComboBox& box, const juce::String& text)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == text)
                return box.getItemId (i);
        return 0;
    }

    /** After a refresh the list shows each entry's text for its value, writing nothing. */
    void expectListShows (juce::ComboBox& box, const juce::String& id, const std::vector<ListEntry>& entries)
    {
        for (const auto& entry : entries)
        {
            setParameter (id, entry.value);
            HostObserver host (processor);
            refresh();
            EXPECT_EQ (juce::String (entry.text), box.getText()) << id << " = " << entry.value;
            EXPECT_EQ (0, host.totalChanges()) << id << " = " << entry.value;
        }
    }

    /** Choosing each entry's item writes its value, in one host gesture. The parameter is moved
        to `other` first, so every choice is a change. */
    void expectListWrites (juce::ComboBox& box, const juce::String& id, const std::vector<ListEntry>& entries,
                           float other)
    {
        const auto index = parameter (id).getParameterIndex();
        for (const auto& entry : entries)
        {
            setParameter (id, other);
            refresh();
            const auto item = itemWithText (box, entry.text);
            ASSERT_GT (item, 0) << id << ": no item " << entry.text;

            HostObserver host (processor);
            box.setSelectedId (item, juce::sendNotificationSync);
            EXPECT_EQ (entry.value, valueOf (id)) << id << ": " << entry.text;
            EXPECT_EQ (1, host.begins[index]) << id << ": " << entry.text;
            EXPECT_EQ (1, host.ends[index]) << id << ": " << entry.text;
        }
    }
};
} // namespace quorlin::test
