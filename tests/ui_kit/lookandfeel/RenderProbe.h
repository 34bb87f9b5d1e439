#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorlin::test
{
/** A transparent ARGB picture of the given size with `draw` painted into it. */
inline juce::Image renderImage (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    draw (g);
    return image;
}

/** An opaque picture of the given size in one colour. */
inline juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    image.clear (image.getBounds(), colour);
    return image;
}

/** The component painted (with its children) into a transparent picture of its size. */
inline juce::Image renderComponent (juce::Component& component)
{
    return renderImage (component.getWidth(), component.getHeight(),
                        [&] (juce::Graphics& g) { component.paintEntireComponent (g, true); });
}

/** Whether two colours agree within `tolerance` per channel (premultiplied storage rounds). */
inline bool isNear (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    const auto near = [tolerance] (int x, int y) { return std::abs (x - y) <= tolerance; };
    return near (a.getAlpha(), b.getAlpha()) && near (a.getRed(), b.getRed()) &&
           near (a.getGreen(), b.getGreen()) && near (a.getBlue(), b.getBlue());
}

/** Prints a colour as 0xaarrggbb in failure messages. */
inline std::string hex (juce::Colour c)
{
    return "0x" + c.toDisplayString (true).toLowerCase().toStdString();
}
} // namespace quorlin::test
