/*
 * Checks that files under src include headers only from layers that their own layer links.
 * ReachableFolders reads the add_layer calls of the CMake file and follows their links to the end;
 * WrongIncludes compares the include lines of each source with that result. The first test tries
 * both on a made-up project, the second on the real one, which it reads by relative path from the
 * project's root.
 */
#include "platform/turkish_text.h"

#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace tavelmor {
namespace {

using Sources = QMap<QString, QString>;

/// For each folder of src/ that is a layer, the folders whose headers its files may include: its own, and those of
/// the layers that it links directly or through another, as the `add_layer` calls of CMakeLists.txt declare them.
QMap<QString, QSet<QString>> ReachableFolders(const QString& cmake)
{
    // Takes the name and everything up to the first closing parenthesis.
    static const QRegularExpression layer(R"(\badd_layer\((\w+)([^)]*)\))");
    static const QRegularExpression folder(R"(\bFOLDER\s+src/(\w+))");
    // Links without this prefix, such as Qt6::Widgets or pkg::libpq, are not layers of the project
    // and are passed over.
    static const QRegularExpression link(R"(\btavelmor_(\w+))");
    QMap<QString, QString> folderOf;
    QMap<QString, QStringList> links;
    for (const QRegularExpressionMatch& match : layer.globalMatch(cmake)) {
        const QString name = match.captured(1);
        const QRegularExpressionMatch named = folder.match(match.captured(2));
        // A layer lies in the folder of its own name unless FOLDER says otherwise: module with
        // FOLDER src/entry lies in entry.
        folderOf[name] = named.hasMatch() ? named.captured(1) : name;
        for (const QRegularExpressionMatch& linked : link.globalMatch(match.captured(2)))
            links[name] += linked.captured(1);
    }
    QMap<QString, QSet<QString>> reachable;
    for (const QString& name : folderOf.keys()) {
        // Walks the links from this layer. What has been seen is not opened again, so layers that
        // link each other in a circle do not keep the loop running. In the sample, host leads to
        // core and from there to platform.
        QSet<QString> seen{name};
        QStringList open{name};
        while (!open.isEmpty()) {
            for (const QString& next : links.value(open.takeLast())) {
                if (!seen.contains(next)) {
                    seen += next;
                    open += next;
                }
            }
        }
        // Links go by layer name but includes by folder, so the names are translated here. Layers
        // that share a folder pool what they may reach.
        for (const QString& layerName : seen)
            reachable[folderOf[name]] += folderOf.value(layerName, layerName);
    }
    return reachable;
}

/// "file:line: header" for each include of a layer's header from a file whose layer does not link that layer. The
/// linker would refuse a call into it, but not an inline body or a template, which compiles into the caller.
QStringList WrongIncludes(const QMap<QString, QSet<QString>>& reachable, const Sources& sources)
{
    // The # must be the first thing on its line apart from blanks, so an include that is commented
    // out with // does not count. A header named without a folder does not match either.
    static const QRegularExpression include(R"re(^[ \t]*#[ \t]*include[ \t]*["<]((\w+)/[^">]*)[">])re",
                                            QRegularExpression::MultilineOption);
    QStringList wrong;
    for (const auto& [file, source] : sources.asKeyValueRange()) {
        // The part after src: "src/core/b.h" gives "core". A file directly in src gives its own
        // name and is reported as lying in no layer.
        const QString folder = file.section(u'/', 1, 1);
        if (!reachable.contains(folder)) {
            wrong += file + ": lies in no layer";
            continue;
        }
        for (const QRegularExpressionMatch& match : include.globalMatch(source)) {
            const QString included = match.captured(2);
            // Folders that are no layer, such as support or those of outside libraries, are not
            // judged.
            if (reachable.contains(included) && !reachable[folder].contains(included)) {
                const qsizetype line = QStringView(source).first(match.capturedStart()).count(u'\n') + 1;
                wrong += QString("%1:%2: %3").arg(file).arg(line).arg(match.captured(1));
            }
        }
    }
    return wrong;
}

TEST(Layers, FindsAnIncludeOfALayerThatTheFileDoesNotLink)
{
    const auto reachable = ReachableFolders(R"(
        add_layer(platform RESOURCES messages LINKS Qt6::Widgets)
        add_layer(core LINKS tavelmor_platform pkg::libpq)
        add_layer(ui LINKS tavelmor_core)
        add_layer(module FOLDER src/entry LINKS tavelmor_ui)
        add_layer(host LINKS tavelmor_core ${CMAKE_DL_LIBS})
    )");
    // Contains an include in a comment, one with blanks around the # and in angle brackets, one of
    // a folder that is no layer, and a file whose folder no add_layer call names.
    const Sources sources = {
        {"src/platform/a.h", "#include \"core/b.h\"\n#include <QString>\n"},
        {"src/platform/a.cpp", "#include \"platform/a.h\"\n// #include \"ui/c.h\"\n  #  include <ui/c.h>\n"},
        {"src/core/b.h", "#include \"platform/a.h\"\n#include \"support/printers.h\"\n"},
        {"src/entry/d.cpp", "#include \"platform/a.h\"\n#include \"ui/c.h\"\n"},
        {"src/host/e.cpp", "#include \"core/b.h\"\n\n#include \"entry/d.h\"\n#include \"ui/c.h\"\n"},
        {"src/later/f.h", "#include \"core/b.h\"\n"},
    };
    // The order is that of the paths in the map. Host links core alone, so ui and entry are
    // refused, while entry/d.cpp may include platform, which it reaches through ui and core.
    EXPECT_EQ(WrongIncludes(reachable, sources).join(u'\n').toStdString(), "src/host/e.cpp:3: entry/d.h\n"
                                                                           "src/host/e.cpp:4: ui/c.h\n"
                                                                           "src/later/f.h: lies in no layer\n"
                                                                           "src/platform/a.cpp:3: ui/c.h\n"
                                                                           "src/platform/a.h:1: core/b.h");
}

TEST(Layers, NoFileIncludesAHeaderOfALayerThatItsOwnDoesNotLink)
{
    const auto reachable = ReachableFolders(ReadTextFile("CMakeLists.txt"));
    // These three show that the real CMake file was understood: a link is followed, an absent link
    // is not invented, and the layer in the entry folder is found under that folder. If too much
    // were reachable, the last check would pass without meaning anything.
    ASSERT_TRUE(reachable.value("host").contains("platform")) << "the test runs in the project's root";
    ASSERT_FALSE(reachable.value("host").contains("entry"));
    ASSERT_TRUE(reachable.value("entry").contains("declarations"));
    Sources sources;
    for (QDirIterator files("src", {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString file = files.next();
        sources[file] = ReadTextFile(file);
    }
    EXPECT_EQ(WrongIncludes(reachable, sources).join(u'\n').toStdString(), "");
}

} // namespace
} // namespace tavelmor
