/*
 * Loads built plug-ins through JUCE's hosting classes and gets at the bytes a plug-in keeps inside
 * the host's saved state. One shared format manager holds the VST3 and LV2 formats; describe scans
 * a bundle into a description and load instantiates it. pluginChunk takes the plug-in's own bytes
 * out of a host state blob, and hostStateWithChunk wraps bytes back into one of the instance's
 * format. vst3ProgramNames asks a VST3 component for its program lists.
 */
#include "PluginHost.h"

// The SDK's own headers, read as they are.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wshadow")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <cstdlib>
#include <cstring>

namespace PluginHost
{
juce::AudioPluginFormatManager& formats()
{
    // Filled only on the first call, while it holds no formats, so every later call returns the
    // same two formats.
    static juce::AudioPluginFormatManager manager;
    if (manager.getNumFormats() == 0)
    {
        // VST3 is added first, and the LV2 format only after HOME has been moved.
        manager.addFormat(new juce::VST3PluginFormat());

        // The LV2 host loads ~/.lv2 when it is created, and a copy installed there would shadow the
        // bundle under test (same URI).
        useEmptyHome();
        manager.addFormat(new juce::LV2PluginFormat());
    }
    return manager;
}

void useEmptyHome()
{
    const auto emptyHome = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("orz-host-home");
    emptyHome.createDirectory();
    // The third argument 1 replaces any HOME already set, for the whole process; createDirectory
    // leaves an existing folder as it is, so its contents carry over between runs.
    setenv("HOME", emptyHome.getFullPathName().toRawUTF8(), 1);
}

const char* formatName(Format f)
{
    // Every value other than VST3 gives "LV2"; findFormat compares these strings with the names
    // the registered formats report.
    return f == Format::VST3 ? "VST3" : "LV2";
}

static juce::AudioPluginFormat* findFormat(Format f)
{
    for (auto* fmt : formats().getFormats())
        if (fmt->getName() == formatName(f))
            return fmt;
    // Null when no registered format carries that name, and describe then returns an empty
    // description.
    return nullptr;
}

juce::PluginDescription describe(const Bundle& bundle)
{
    auto* fmt = findFormat(bundle.format);
    if (fmt == nullptr)
        return {};

    // LV2 plug-ins are named by URI once the bundle's folder is on the search path.
    juce::String identifier = bundle.path;
    // The scan covers the bundle's parent folder; every identifier that contains the product name
    // replaces the path, so the last match wins, and the path itself is used when none matches.
    if (bundle.format == Format::LV2)
    {
        juce::FileSearchPath path(juce::File(bundle.path).getParentDirectory().getFullPathName());
        for (const auto& id : fmt->searchPathsForPlugins(path, false, true))
            if (id.containsIgnoreCase(juce::String(bundle.product).toLowerCase()))
                identifier = id;
    }

    juce::OwnedArray<juce::PluginDescription> found;
    fmt->findAllTypesForFile(found, identifier);
    // Only the first description is used when the file offers several.
    return found.isEmpty() ? juce::PluginDescription{} : *found.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> load(const Bundle& bundle, double sampleRate, int blockSize)
{
    const auto desc = describe(bundle);
    // An empty name is how describe reports a failed scan; the error text from
    // createPluginInstance is dropped, and the result may still be null.
    if (desc.name.isEmpty())
        return nullptr;
    juce::String error;
    auto instance = formats().createPluginInstance(desc, sampleRate, blockSize, error);
    return instance;
}

Format formatOf(const juce::AudioPluginInstance& instance)
{
    // Any format name other than "LV2" counts as VST3.
    return instance.getPluginDescription().pluginFormatName == "LV2" ? Format::LV2 : Format::VST3;
}

// JUCE's VST3 wrapper appends its own record to the plug-in's bytes: int64 0, the record, the record's
// size as int64, then this marker.
static const juce::String kVst3PrivateMarker = "JUCEPrivateData";

// JUCE's LV2 wrapper keeps the plug-in's bytes as one base64 string property of the saved preset.
static const juce::String kLv2StateKey = ":StateString> \"";

// The range runs from just after the opening quote to the next quote. For `:StateString> "QUJD" ;`
// it covers QUJD, as base64 text holds no quote; without the key it is empty.
static juce::Range<int> lv2StateText(const juce::String& turtle)
{
    const int start = turtle.indexOf(kLv2StateKey);
    if (start < 0)
        return {};
    const int from = start + kLv2StateKey.length();
    return {from, turtle.indexOfChar(from, '"')};
}

juce::MemoryBlock pluginChunk(juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation(hostState);
    juce::MemoryBlock chunk;

    if (formatOf(instance) == Format::LV2)
    {
        const auto turtle = hostState.toString();
        const auto text = lv2StateText(turtle);
        // An empty range gives an empty chunk, which callers read as "the plug-in wrote nothing".
        if (!text.isEmpty())
            chunk.fromBase64Encoding(turtle.substring(text.getStart(), text.getEnd()));
        return chunk;
    }

    // A VST3 host state is JUCE's binary XML form, with the component's bytes as base64 text of
    // the IComponent child.
    const auto xml = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    if (xml == nullptr || xml->getChildByName("IComponent") == nullptr)
        return chunk;
    chunk.fromBase64Encoding(xml->getChildByName("IComponent")->getAllSubText());

    const auto markerSize = static_cast<size_t>(kVst3PrivateMarker.length());
    const auto* bytes = static_cast<const char*>(chunk.getData());
    // The blob must hold the marker plus the two int64 fields (16 bytes); a shorter one or one
    // without the marker at its end is returned whole.
    if (chunk.getSize() < markerSize + 16 ||
        juce::String(bytes + chunk.getSize() - markerSize, markerSize) != kVst3PrivateMarker)
        return chunk;
    juce::int64 recordSize = 0;
    // The record size sits in the 8 bytes just before the marker, read in the machine's byte
    // order.
    std::memcpy(&recordSize, bytes + chunk.getSize() - markerSize - 8, 8);
    const auto tail = markerSize + 16 + static_cast<size_t>(recordSize);
    // Example: a 200-byte blob whose record is 40 bytes gives tail = 15 + 16 + 40 = 71, leaving
    // the first 129 bytes; a tail longer than the blob gives an empty chunk.
    chunk.setSize(tail <= chunk.getSize() ? chunk.getSize() - tail : 0);
    return chunk;
}

juce::MemoryBlock hostStateWithChunk(juce::AudioPluginInstance& instance, const juce::MemoryBlock& chunk)
{
    juce::MemoryBlock hostState;

    if (formatOf(instance) == Format::LV2)
    {
        // The instance's current turtle is kept and only the quoted base64 text is swapped, so
        // every other property stays as the instance saved it.
        instance.getStateInformation(hostState);
        const auto turtle = hostState.toString();
        const auto text = lv2StateText(turtle);
        const auto replaced = turtle.replaceSection(text.getStart(), text.getLength(), chunk.toBase64Encoding());
        hostState.replaceAll(replaced.toRawUTF8(), replaced.getNumBytesAsUTF8());
        return hostState;
    }

    // Without the wrapper's own record the wrapper hands every byte to the plug-in.
    juce::XmlElement xml("VST3PluginState");
    // Only an IComponent child is written, so the result carries no controller state beside the
    // chunk.
    xml.createNewChildElement("IComponent")->addTextElement(chunk.toBase64Encoding());
    juce::AudioProcessor::copyXmlToBinary(xml, hostState);
    return hostState;
}

juce::StringArray vst3ProgramNames(juce::AudioPluginInstance& instance)
{
    // getExtensions calls visitVST3Client only for a VST3 instance; for any other the component
    // stays null and the list comes back empty.
    struct ComponentOf : juce::ExtensionsVisitor
    {
        void visitVST3Client(const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    instance.getExtensions(visitor);

    juce::StringArray names;
    Steinberg::Vst::IUnitInfo* units = nullptr;
    // A successful queryInterface holds a reference on the unit interface, which the release below
    // hands back; the early return is taken only when none was obtained.
    if (visitor.component == nullptr ||
        visitor.component->queryInterface(Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**>(&units)) !=
            Steinberg::kResultOk ||
        units == nullptr)
        return names;

    for (Steinberg::int32 list = 0; list < units->getProgramListCount(); ++list)
    {
        Steinberg::Vst::ProgramListInfo info{};
        // A list whose info cannot be read is skipped, and so is each program whose name cannot be
        // read.
        if (units->getProgramListInfo(list, info) != Steinberg::kResultOk)
            continue;
        for (Steinberg::int32 program = 0; program < info.programCount; ++program)
        {
            Steinberg::Vst::String128 name{};
            if (units->getProgramName(info.id, program, name) == Steinberg::kResultOk)
                names.add(juce::String(
                    juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(name))));
        }
    }
    units->release();
    return names;
}
} // namespace PluginHost
