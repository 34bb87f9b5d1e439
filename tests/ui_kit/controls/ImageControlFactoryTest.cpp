#include "ui_kit/controls/ImageControlFactory.h"

#include "ui_kit/controls/ResizableImageBackgroundComp.h"
#include "ui_kit/controls/ResizableImageButtonComp.h"
#include "ui_kit/controls/ResizableImageFaderComp.h"
#include "ui_kit/controls/ResizableImageKnobComp.h"
#include "ui_kit/controls/ResizableImageMidiKeyComp.h"
#include "ui_kit/controls/ResizableImageOverlayComp.h"
#include "ui_kit/description/SharedFrameCache.h"

#include "tests/ui_kit/controls/ImageControlTestSupport.h"
#include "tests/support/MessageLoop.h"

#include <map>
#include <set>
#include <memory>
#include <vector>

using namespace quorlin::test;

namespace
{
struct Factory : ::testing::Test
{
    Factory() { ImageControlFactory::install(); }
    ~Factory() override { GuiComponentRegistry::setControlFactory ({}); }

    void use (const juce::String& elements) { registry.setParser (parserFor (elements)); }

    std::unique_ptr<ResizableImageComponent> create (const juce::String& name)
    {
        return std::unique_ptr<ResizableImageComponent> (
            registry.createComponent (name, registry.getGuiXmlParser().getData (name)));
    }

    PictureFolder pictures;
    GuiComponentRegistry::ParameterMap parameters;
    GuiComponentRegistry registry{parameters};
};

template <typename Kind> bool isExactly (ResizableImageComponent* control)
{
    return control != nullptr && typeid (*control) == typeid (Kind);
}
} // namespace

TEST_F (Factory, CreatesTheKindOfEachStyleAndRegistersIt)
{
    use (R"(<uiControl name="s1" style="imageSlider"/> <uiControl name="s2" style="IMAGEFADER"/>
            <uiControl name="s3" style="imageButton"/> <uiControl name="s5" style="imageComponent"/>
            <uiControl name="s6" style="imageOverlay"/> <uiControl name="s7" style="imageBgComponent"/>
            <uiControl name="s8" style="imageMidiKeyComponent"/> <uiControl name="odd" style="imageDial"/>)");

    std::vector<std::unique_ptr<ResizableImageComponent>> made;
    const auto make = [&] (const char* name)
    {
        made.push_back (create (name));
        EXPECT_EQ (made.back().get(), registry.getComponent (name)) << name;
        EXPECT_EQ (juce::String (name), made.back()->getName());
        return made.back().get();
    };

    EXPECT_TRUE (isExactly<ResizableImageKnobComp> (make ("s1")));
    EXPECT_TRUE (isExactly<ResizableImageFaderComp> (make ("s2")));
    EXPECT_TRUE (isExactly<ResizableImageButtonComp> (make ("s3")));
    EXPECT_TRUE (isExactly<ResizableImageComponent> (make ("s5")));
    EXPECT_TRUE (isExactly<ResizableImageOverlayComp> (make ("s6")));
    EXPECT_TRUE (isExactly<ResizableImageBackgroundComp> (make ("s7")));
    EXPECT_TRUE (isExactly<ResizableImageMidiKeyComp> (make ("s8")));
    // A style word outside the table reads as a knob.
    EXPECT_TRUE (isExactly<ResizableImageKnobComp> (make ("odd")));

    pumpUntil ([&] { return !made[2]->isLoadingFrames(); }); // the button's loader
}

TEST_F (Factory, StylesWithoutAKindMakeNothing)
{
    use (R"(<uiControl name="toggle" style="imageToggleButton"/>)");

    for (const std::int32_t style : {0, 4, 9, -1})
    {
        auto record = registry.getGuiXmlParser().getData ("toggle");
        record.style = style;
        EXPECT_EQ (nullptr, registry.createComponent ("toggle", record)) << style;
        EXPECT_EQ (nullptr, registry.getComponent ("toggle")) << style;
    }
}

TEST_F (Factory, ALaterControlOfTheSameNameReplacesTheEntry)
{
    use (R"(<uiControl name="lcd" style="imageBgComponent"/>)");
    auto first = create ("lcd");
    auto second = create ("lcd");
    EXPECT_NE (first.get(), second.get());
    EXPECT_EQ (second.get(), registry.getComponent ("lcd"));

    // The registry outlives editors: a deleted control must not stay findable, and deleting a
    // replaced one leaves its successor in place.
    first.reset();
    EXPECT_EQ (second.get(), registry.getComponent ("lcd"));
    second.reset();
    EXPECT_EQ (nullptr, registry.getComponent ("lcd"));
}

TEST_F (Factory, APanelOfLoadingControlsShowsEveryFrameSetWhole)
{
    // Many knobs and buttons load at once, as when the first editor opens; some controls are
    // closed while their loader still runs.
    constexpr int kKnobs = 24;
    constexpr int kButtons = 24;
    constexpr int kFrames = 8;

    juce::String elements;
    for (int i = 0; i < kKnobs; ++i)
    {
        const auto folder = "Images/Knobs/K" + juce::String (i);
        for (int n = 1; n <= kFrames; ++n)
        {
            pictures.write (folder + "/100/" + juce::String (n) + ".png", 12, 12,
                            juce::Colour ((juce::uint8)n, (juce::uint8)i, kBlue1x));
            pictures.write (folder + "/200/" + juce::String (n) + ".png", 24, 24,
                            juce::Colour ((juce::uint8)n, (juce::uint8)i, kBlue2x));
        }
        elements << "<uiControl name=\"K" << i << "\" style=\"imageSlider\" maxValue=\"" << kFrames
                 << "\" image=\"" << folder << "/\"/>";
    }
    pictures.write ("Images/Buttons/100/Off.png", 10, 10, juce::Colours::red);
    pictures.write ("Images/Buttons/200/Off.png", 20, 20, juce::Colours::red);
    pictures.write ("Images/Buttons/100/On.png", 10, 10, juce::Colours::green);
    pictures.write ("Images/Buttons/200/On.png", 20, 20, juce::Colours::green);
    for (int i = 0; i < kButtons; ++i)
        elements << "<uiControl name=\"B" << i
                 << "\" style=\"imageButton\" offImage=\"Images/Buttons/_x_/Off.png\""
                 << " onImage=\"Images/Buttons/_x_/On.png\"/>";
    use (elements);

    const auto decodesBefore = SharedFrameCache::getNumDecodes();
    std::map<juce::String, std::unique_ptr<ResizableImageComponent>> panel;
    std::map<juce::String, int> arrivals;
    std::set<juce::String> wentToFiles;
    for (const auto& [name, record] : registry.getGuiXmlParser().dataMap)
    {
        auto control = std::unique_ptr<ResizableImageComponent> (registry.createComponent (name, record));
        ASSERT_NE (nullptr, control);
        control->onFramesArrived = [&arrivals] (ResizableImageComponent& c) { ++arrivals[c.getName()]; };
        layOut (*control); // before any frame is there: the layout asks for the 1x frames
        if (control->isLoadingFrames() && !control->getCurrentImage().isValid())
            wentToFiles.insert (name); // not found decoded
        panel[name] = std::move (control);
    }

    // Closing a control never waits for its pictures: a request not started yet is dropped, a
    // decode in progress still publishes its set.
    const std::set<juce::String> closedKnobs{"K3", "K11"};
    for (const auto* closed : {"K3", "B7", "K11"})
        panel.erase (closed);

    const auto allLoaded = [&]
    {
        for (const auto& entry : panel)
            if (entry.second->isLoadingFrames())
                return false;
        return true;
    };
    ASSERT_TRUE (pumpUntil (allLoaded, 30000));
    quorlin::test::runDispatchLoopUntil (250); // no second arrival follows

    // One decode per distinct picture set (the buttons all show the same two pictures), the
    // closed knobs' sets perhaps not at all.
    const auto decodes = SharedFrameCache::getNumDecodes() - decodesBefore;
    EXPECT_LE (kKnobs + 1 - (int)closedKnobs.size(), decodes);
    EXPECT_GE (kKnobs + 1, decodes);

    // Each control laid itself out again when its frames came: nobody lays out here. A button
    // made after another had decoded the shared pictures took them at once.
    for (auto& [name, control] : panel)
    {
        EXPECT_EQ (wentToFiles.count (name), arrivals[name]) << name;
        if (auto* knob = dynamic_cast<ResizableImageKnobComp*> (control.get()))
        {
            knob->getSlider()->setValue (kFrames - 1, juce::sendNotificationSync);
            const auto pixel = centrePixel (*knob);
            EXPECT_EQ (kFrames, pixel.getRed()) << name;
            EXPECT_EQ (name.substring (1).getIntValue(), pixel.getGreen()) << name;
        }
        else
        {
            EXPECT_EQ (juce::Colours::red, centrePixel (*control)) << name;
        }
    }

    // Only the resolution shown was decoded.
    for (int i = 0; i < kKnobs; ++i)
    {
        const auto frames = registry.getImageFrames ("K" + juce::String (i));
        if (closedKnobs.count ("K" + juce::String (i)) == 0)
        {
            EXPECT_EQ ((size_t)kFrames, frames.get (false).size()) << i;
        }
        EXPECT_EQ (nullptr, frames.frames2x) << i;
    }
    EXPECT_EQ (4u, registry.getImageFrames ("B8").get (false).size());
}
