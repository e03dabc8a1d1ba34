// The project pane's edit rules and its properties box's contents, over a
// stand-in of the project store.
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "bridges/project/proj_model.h"
#include "bridges/proj_fake_store.h"
#include "gui/project/proj_edit_rules.h"
#include "gui/project/proj_props_state.h"
#include "gui_units.h"

namespace {

// p                 /t/w/p.ovpr
//   code            group
//     a.do          relative, exists
//     deep          group
//       b.txt       absolute, exists
//   empty           group without children
//   gone.do         relative, missing
//   q.ovpr          absolute, exists
struct tree {
    // Owns the nodes that at() hands out, so those pointers are good only while this tree lives.
    proj_manager pm{proj_fake_store()};
    // Stands for the disk: a path is there if it is in this set. gone.do is left out, and no real
    // file is touched.
    std::set<std::string> files{"/t/w/p.ovpr", "/t/w/a.do", "/t/w/b.txt", "/t/w/q.ovpr"};
    tree()
    {
        // The fake store is shared, so nodes of an earlier tree are cleared before this project is
        // made.
        proj_fake_reset();
        pm.init_new_project_with_path("/t/w/p.ovpr");
        const auto& s = proj_fake_store();
        const int32_t id = pm.project_id();
        // The fourth argument is 1 for a group and 0 for a file; the sixth is 1 for a relative
        // path and 0 for an absolute one.
        const int32_t code = s.add_node_at(id, 0, "code", 1, "", 1, 0);
        s.add_node_at(id, code, "a.do", 0, "/t/w/a.do", 1, 0);
        const int32_t deep = s.add_node_at(id, code, "deep", 1, "", 1, 0);
        s.add_node_at(id, deep, "b.txt", 0, "/t/w/b.txt", 0, 0);
        s.add_node_at(id, 0, "empty", 1, "", 1, 0);
        s.add_node_at(id, 0, "gone.do", 0, "/t/w/gone.do", 1, 0);
        s.add_node_at(id, 0, "q.ovpr", 0, "/t/w/q.ovpr", 0, 0);
        // at() walks the tree filled here, so every node is added to the store first.
        pm.populate_tree_node();
    }
    // Follows child positions down from the root above the project: {} is that root, {0} the
    // project, {0, 0, 1, 0} goes through code and deep to b.txt. A position that does not exist
    // throws from vector's at().
    const proj_tree_node* at(const proj_path& path) const
    {
        const proj_tree_node* n = pm.tree_node();
        for (int32_t k : path) n = n->children.at(static_cast<size_t>(k)).get();
        return n;
    }
    // The returned function keeps a pointer to this tree and must not outlive it.
    std::function<bool(const std::string&)> exists() const
    {
        return [this](const std::string& p) { return files.count(p) > 0; };
    }
};

// Takes the place of the desktop's file descriptions. The empty answer for .ovpr is what
// theBoxDescribesOneItem needs to see description_project set.
std::string describe(const std::string& path)
{
    if (path.ends_with(".do")) return "Orvel script";
    if (path.ends_with(".txt")) return "plain text document";
    return "";
}

}  // namespace

// There is no init() slot: each test that needs the store builds its own tree, whose constructor
// resets it, so the tests do not depend on their order.
class ProjEditTest : public QObject {
    Q_OBJECT
private slots:
    void extensionsAreAfterTheLastDotOfTheName()
    {
        // Only a dot with characters on both sides splits the name. ".profile" and "a." therefore
        // have no extension and their stem is the whole name, dot included.
        const struct {
            const char* name;
            const char* ext;
            const char* stem;
        } cases[] = {
            {"a.do", "do", "a"},         {"a.b.do", "do", "a.b"}, {"README", "", "README"},
            {".profile", "", ".profile"}, {"a.", "", "a."},        {"x.tar.gz", "gz", "x.tar"},
        };
        for (const auto& c : cases) {
            QCOMPARE(proj_name_extension(c.name), std::string(c.ext));
            QCOMPARE(proj_name_stem(c.name), std::string(c.stem));
        }
        // The name is cut off after the last slash first, or the dot in "w.d" would give the
        // extension "d/notes".
        QCOMPARE(proj_path_extension("/t/w.d/notes"), std::string());
        QCOMPARE(proj_path_extension("/t/w/p.ovpr"), std::string("ovpr"));
    }

    void aRenameAsksOnlyWhenAnExtensionChanges()
    {
        // The question comes only when both names have an extension and the two differ. keep_name
        // is then the new stem with the old extension, so "a.do" to "b.x.txt" keeps "b.x" and adds
        // ".do"; otherwise it is the new name unchanged.
        const struct {
            const char* from;
            const char* to;
            bool ask;
            const char* keep;
        } cases[] = {
            {"a.do", "b.txt", true, "b.do"},
            {"a.do", "b.x.txt", true, "b.x.do"},
            {"a.do", "b.do", false, "b.do"},
            {"a.do", "b", false, "b"},        // loses its extension unasked
            {"a", "b.do", false, "b.do"},     // gains one unasked
            {"a.do", "b.DO", true, "b.do"},   // extensions compare exactly
        };
        for (const auto& c : cases) {
            const proj_rename_question q = proj_rename_extension_question(c.from, c.to);
            QCOMPARE(q.ask, c.ask);
            QCOMPARE(q.keep_name, std::string(c.keep));
            // use_name is the name as typed, whether or not the question is asked.
            QCOMPARE(q.use_name, std::string(c.to));
        }
        const proj_rename_question q = proj_rename_extension_question("a.do", "b.txt");
        QCOMPARE(q.old_ext, std::string("do"));
        QCOMPARE(q.new_ext, std::string("txt"));
    }

    void aRefusedRenameNamesTheFileWithItsExtension()
    {
        // The typed "b" has no extension, so it borrows "do" from the old path; the dot in the
        // folder "w.x" plays no part.
        QCOMPARE(proj_rename_failure_name("b", "/t/w.x/a.do"), std::string("b.do"));
        QCOMPARE(proj_rename_failure_name("b.txt", "/t/w/a.do"), std::string("b.txt"));
        QCOMPARE(proj_rename_failure_name("b", ""), std::string("b"));
        // A percent sign in a name comes through as it is and is not read as a format.
        QCOMPARE(proj_rename_failure_name("100%s", "/t/w/a"), std::string("100%s"));
    }

    void aNewGroupTakesTheFirstFreeName()
    {
        // The caller supplies the wording of numbered names; the rule supplies only the number.
        const auto numbered = [](int n) { return "G " + std::to_string(n); };
        const struct {
            std::vector<std::string> siblings;
            const char* want;
        } cases[] = {
            {{}, "G"},
            {{"a.do", "g"}, "G"},                 // case counts
            {{"G", "G 1", "G 2"}, "G 3"},
            {{"G 2", "G 1", "G"}, "G 3"},         // in any order
            {{"G 2"}, "G"},                       // a gap: the plain name
            {{"G", "G 2"}, "G 1"},
        };
        // The plain name is tried first, then 1, 2 and so on. With {"G", "G 2"}, "G" is held and
        // "G 1" is free, so the gap is filled.
        for (const auto& c : cases) QCOMPARE(proj_new_group_name(c.siblings, "G", numbered), std::string(c.want));
        std::vector<std::string> full{"G"};
        // 120 held names reach past the limit, so a search without one would answer "G 121".
        for (int n = 1; n <= 120; ++n) full.push_back(numbered(n));
        // The hundredth numbered name is the last tried, taken even when held.
        QCOMPARE(proj_new_group_name(full, "G", numbered), std::string("G 100"));
    }

    void filesGoIntoTheSelectedContainerOrTheFilesGroup()
    {
        tree t;
        const proj_tree_node* project = t.at({0});
        QCOMPARE(proj_insertion_target(nullptr, project), project);
        // A file stands for the group it lies in, a.do for code, while a selected group is itself
        // the target.
        QCOMPARE(proj_insertion_target(t.at({0, 0, 0}), project), t.at({0, 0}));
        QCOMPARE(proj_insertion_target(t.at({0, 0, 1}), project), t.at({0, 0, 1}));
        // gone.do lies directly under the project, so its container is the project.
        QCOMPARE(proj_insertion_target(t.at({0, 2}), project), project);
        QCOMPARE(proj_insertion_target(nullptr, nullptr), static_cast<const proj_tree_node*>(nullptr));
        QCOMPARE(proj_group_parent(nullptr), static_cast<const proj_tree_node*>(nullptr));
        QCOMPARE(proj_group_parent(t.at({0, 0, 1, 0})), t.at({0, 0, 1}));
        QVERIFY(proj_is_project_node(project));
        QVERIFY(!proj_is_project_node(t.at({0, 0})));
        // The root above the project is not a project node, although it is the top of the tree.
        QVERIFY(!proj_is_project_node(t.pm.tree_node()));
    }

    void onlyItemsWithSomethingToLoseAreCounted()
    {
        tree t;
        // A group with content counts once, however many files it holds. In the last case code
        // gives 1, the missing gone.do 0 and q.ovpr 1, which makes 2.
        const struct {
            std::vector<proj_path> rows;
            int want;
        } cases[] = {
            {{{0, 1}}, 0},                      // an empty group
            {{{0, 2}}, 0},                      // a missing file
            {{{0, 1}, {0, 2}}, 0},
            {{{0, 0, 0}}, 1},
            {{{0, 0}, {0, 2}, {0, 3}}, 2},
        };
        for (const auto& c : cases) {
            std::vector<const proj_tree_node*> sel;
            for (const auto& r : c.rows) sel.push_back(t.at(r));
            QCOMPARE(proj_remove_weight(sel, t.exists()), c.want);
        }
    }

    void dropsAreTakenBetweenAContainersChildrenOnly()
    {
        tree t;
        const proj_tree_node* project = t.at({0});
        const proj_tree_node* code = t.at({0, 0});
        const proj_tree_node* a = t.at({0, 0, 0});
        const proj_tree_node* deep = t.at({0, 0, 1});
        const proj_tree_node* gone = t.at({0, 2});
        // child is the position among onto's children, and -1 means on the row itself. local marks
        // a drag that began in the pane, files one that brings files from outside. One dragged
        // item from elsewhere is enough: {a, deep} are both in code already and are refused, {a,
        // gone} is accepted.
        const struct {
            std::vector<const proj_tree_node*> dragged;
            const proj_tree_node* onto;
            int child;
            bool local, files, want;
        } cases[] = {
            {{gone}, code, 0, true, false, true},
            {{gone}, code, -1, true, false, false},           // onto the row
            {{a, deep}, code, 1, true, false, false},         // all there already
            {{a, gone}, code, 1, true, false, true},
            {{project}, code, 0, true, false, false},
            {{gone}, a, 0, true, false, false},               // a file is no container
            {{gone}, t.pm.tree_node(), 0, true, false, false}, // the top level
            {{}, code, 0, false, true, true},                 // files from outside
            {{}, code, 0, false, false, false},
            {{}, project, 2, false, true, true},
        };
        for (const auto& c : cases) QCOMPARE(proj_drop_accepted(c.dragged, c.onto, c.child, c.local, c.files), c.want);

        // a and deep are already direct children of code and drop out, which leaves one item to
        // move.
        const auto moved = proj_items_to_move({a, gone, deep}, code);
        QCOMPARE(moved.size(), size_t(1));
        QCOMPARE(moved[0]->name(), std::string("gone.do"));
    }

    void trashingAGroupTakesEveryFileBelowIt()
    {
        tree t;
        // The walk goes down into deep for b.txt; groups have no path and add no entry of their
        // own.
        QCOMPARE(proj_trash_paths(t.at({0, 0})), (std::vector<std::string>{"/t/w/a.do", "/t/w/b.txt"}));
        QCOMPARE(proj_trash_paths(t.at({0, 1})), std::vector<std::string>{});
        // A missing file is listed too: the function is given no exists() to ask.
        QCOMPARE(proj_trash_paths(t.at({0, 2})), std::vector<std::string>{"/t/w/gone.do"});
    }

    void theBoxDescribesOneItem()
    {
        tree t;
        // The exists and describe functions are passed in, so the rules run without disk or
        // desktop.
        const auto one = [&](const proj_path& p) { return proj_props_for({t.at(p)}, t.exists(), describe); };

        const proj_props_state project = one({0});
        // The project's name is its file's name without the extension.
        QCOMPARE(project.name, std::string("p"));
        QVERIFY(project.name_enabled);
        QCOMPARE(project.kind, PROJ_PROPS_KIND_PROJECT);
        QCOMPARE(project.full_path, std::string("/t/w/p.ovpr"));
        QVERIFY(project.full_enabled);
        QCOMPARE(project.location, PROJ_LOC_NA);
        QVERIFY(!project.location_enabled);
        QVERIFY(!project.relink_enabled);
        QVERIFY(project.reveal_enabled);

        const proj_props_state group = one({0, 0});
        QCOMPARE(group.kind, PROJ_PROPS_KIND_GROUP);
        QCOMPARE(group.full_path, std::string());
        QVERIFY(!group.full_enabled && !group.relink_enabled && !group.reveal_enabled);
        QCOMPARE(group.location, PROJ_LOC_NA);

        const proj_props_state rel = one({0, 0, 0});
        QCOMPARE(rel.kind, PROJ_PROPS_KIND_FILE);
        QCOMPARE(rel.description, std::string("Orvel script"));
        QVERIFY(rel.relative_enabled);
        // The relative flag decides which fields are filled. The path itself comes back as it was
        // stored, here in full.
        QCOMPARE(rel.relative_path, std::string("/t/w/a.do"));
        QVERIFY(rel.location_enabled);
        QCOMPARE(rel.location, PROJ_LOC_RELATIVE);
        QVERIFY(rel.relink_enabled && rel.reveal_enabled);

        const proj_props_state abs = one({0, 0, 1, 0});
        QCOMPARE(abs.location, PROJ_LOC_ABSOLUTE);
        QVERIFY(!abs.relative_enabled);
        QCOMPARE(abs.relative_path, std::string());
        QVERIFY(abs.relink_enabled && abs.full_enabled);

        // A missing file can still be linked anew, but there is nothing to reveal.
        const proj_props_state gone = one({0, 2});
        QVERIFY(gone.relink_enabled);
        QVERIFY(!gone.reveal_enabled);
        QVERIFY(gone.full_enabled);

        // A project file the desktop does not describe is still named one.
        const proj_props_state other = one({0, 3});
        QCOMPARE(other.kind, PROJ_PROPS_KIND_FILE);
        QCOMPARE(other.description, std::string());
        QVERIFY(other.description_project);

        const proj_props_state none = proj_props_for({}, t.exists(), describe);
        QCOMPARE(none.kind, PROJ_PROPS_KIND_NONE);
        QVERIFY(!none.name_enabled && !none.location_enabled && !none.relink_enabled);
    }

    void theBoxSharesWhatSeveralItemsHaveInCommon()
    {
        tree t;
        const auto many = [&](const std::vector<proj_path>& rows) {
            std::vector<const proj_tree_node*> sel;
            for (const auto& r : rows) sel.push_back(t.at(r));
            return proj_props_for(sel, t.exists(), describe);
        };
        // One of the two files is missing, yet they share a description and a relative location.
        // Linking and revealing are for a single item and go off.
        const proj_props_state two_do = many({{0, 0, 0}, {0, 2}});
        QVERIFY(two_do.name_multiple);
        QVERIFY(!two_do.name_enabled);
        QCOMPARE(two_do.kind, PROJ_PROPS_KIND_FILE);
        QCOMPARE(two_do.description, std::string("Orvel script"));
        QCOMPARE(two_do.location, PROJ_LOC_RELATIVE);
        QVERIFY(!two_do.relink_enabled && !two_do.reveal_enabled);

        // Both are files, but their descriptions differ, so the kind is mixed. PROJ_LOC_NONE says
        // the locations differ and leaves the control enabled, whereas PROJ_LOC_NA says that a
        // location does not apply.
        const proj_props_state differ = many({{0, 0, 0}, {0, 0, 1, 0}});
        QCOMPARE(differ.kind, PROJ_PROPS_KIND_MIXED);
        QVERIFY(differ.location_enabled);
        QCOMPARE(differ.location, PROJ_LOC_NONE);

        const proj_props_state with_group = many({{0, 0}, {0, 2}});
        QCOMPARE(with_group.kind, PROJ_PROPS_KIND_MIXED);
        // One group in the selection is enough to make the location not applicable, even beside a
        // relative file.
        QCOMPARE(with_group.location, PROJ_LOC_NA);
    }
};

// Returns 0 only when no test failed.
int run_projedit_units(int argc, char** argv)
{
    ProjEditTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "projedit_qtest.moc"
