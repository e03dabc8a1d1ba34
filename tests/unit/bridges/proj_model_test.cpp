// The project model over a stand-in of the store: the tree it builds, the
// filter and the search by text, and the edits that answer with the row to
// select.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridges/project/proj_model.h"
#include "proj_fake_store.h"

namespace {

// p
//   code            (group)
//     a.do
//     deep          (group)
//       notes b.txt
//   c.log
struct ProjModelTree : ::testing::Test {
    proj_manager pm{proj_fake_store()};
    int32_t code = -1, deep = -1;
    void SetUp() override
    {
        // Clears what earlier tests left in the shared store before a project is made in it.
        proj_fake_reset();
        pm.init_new_project_with_path("/t/w/p.ovpr");
        const auto& s = proj_fake_store();
        const int32_t id = pm.project_id();
        // In pre-order code gets index 1 and deep 3. Both stay right while the fixture fills up,
        // since each later node is placed after them.
        code = s.add_node_at(id, 0, "code", 1, "", 1, 0);
        s.add_node_at(id, code, "a.do", 0, "/t/w/a.do", 1, 0);
        deep = s.add_node_at(id, code, "deep", 1, "", 1, 0);
        s.add_node_at(id, deep, "notes b.txt", 0, "/t/w/notes b.txt", 1, 0);
        s.add_node_at(id, 0, "c.log", 0, "/t/w/c.log", 1, 0);
        // The nodes went straight into the store, so the model's tree is built once they are all
        // there.
        pm.populate_tree_node();
    }
    // The node passed in is not listed itself: the tree's top node is only a holder, and the
    // project row is its first child.
    std::vector<std::string> names(const proj_tree_node* n) const
    {
        std::vector<std::string> out;
        walk(n, "", out);
        return out;
    }
    static void walk(const proj_tree_node* n, const std::string& indent, std::vector<std::string>& out)
    {
        for (const auto& c : n->children) {
            out.push_back(indent + c->item->name());
            walk(c.get(), indent + "  ", out);
        }
    }
};

TEST_F(ProjModelTree, TreeFollowsTheStoresChildOrderWithEachItemsListIndex)
{
    EXPECT_EQ(pm.project_path(), "/t/w/p.ovpr");
    EXPECT_EQ(names(pm.tree_node()),
              (std::vector<std::string>{"p", "  code", "    a.do", "    deep", "      notes b.txt", "  c.log"}));
    // Index 4 counts p, code, a.do and deep before it; the index path names the same node by its
    // position under each parent.
    const proj_tree_node* n = pm.tree_node_with_index(4);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->item->name(), "notes b.txt");
    EXPECT_EQ(n->index_path(), (proj_path{0, 0, 1, 0}));
    EXPECT_EQ(pm.index_path_for_row(4), n->index_path());
    EXPECT_TRUE(n->parent->item->is_container());
    EXPECT_TRUE(n->parent->item->is_expanded());
    // The tree has six rows, 0 to 5, so index 9 finds nothing.
    EXPECT_EQ(pm.tree_node_with_index(9), nullptr);
}

TEST_F(ProjModelTree, SearchWrapsAndNeverTestsItsStart)
{
    // Default settings find the text anywhere in a name, as "o" in "notes b.txt" and in "code"
    // shows below. The answer is the match's index path, and an empty path means no match.
    const proj_search_settings s;
    struct {
        int32_t start;
        bool forwards;
        const char* text;
        proj_path want;
    } cases[] = {
        // From the last index forwards the search goes on at 0.
        {5, true, "p", {0}},
        // From 0 backwards it goes on at the last index.
        {0, false, "o", {0, 1}},
        {2, true, "o", {0, 0, 1, 0}},
        {2, false, "o", {0, 0}},
        // The only match is the start: none.
        {5, true, "c.log", {}},
        {1, true, "zzz", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pm.search_tree_at_index(c.start, c.text, c.forwards, s), c.want) << c.start << " " << c.text;
}

// The first setting makes case count. The second picks the rule: 0 anywhere in the name, 1 at its
// start, 2 as a whole word, 3 at its end. The third splits the text at blanks and accepts a name
// that holds any one of the words.
TEST(ProjMatch, SettingsChooseTheRule)
{
    struct {
        const char* name;
        const char* text;
        proj_search_settings s;
        bool want;
    } cases[] = {
        {"notes b.txt", "a b", {false, 0, true}, true},   // either word
        {"a.do", "a b", {false, 0, true}, true},
        {"code", "a b", {false, 0, true}, false},
        {"notes b.txt", "a b", {false, 0, false}, false},  // the whole text, blank included
        {"data a b.do", "a b", {false, 0, false}, true},
        {"README.md", "readme", {false, 0, false}, true},
        {"README.md", "readme", {true, 0, false}, false},
        {"Ärger.do", "ärger", {false, 1, false}, true},
        {"main.do", "do", {false, 1, false}, false},       // begins with
        {"main.do", ".do", {false, 3, false}, true},       // ends with
        {"main.do", "ma", {false, 3, false}, false},
        {"my data.do", "data", {false, 2, false}, true},   // whole words
        {"mydata.do", "data", {false, 2, false}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(proj_name_matches(c.name, c.text, c.s), c.want) << c.name << " / " << c.text;
}

TEST_F(ProjModelTree, FilterKeepsTheChainToEachMatch)
{
    proj_search_settings s;
    // Groups above a match are kept though their own names do not match, and siblings without a
    // match, such as a.do, are dropped.
    EXPECT_TRUE(pm.populate_filtered_node_with_string("notes", s));
    EXPECT_EQ(names(pm.filtered_node()), (std::vector<std::string>{"p", "  code", "    deep", "      notes b.txt"}));
    // A group that matches itself but holds no match is kept bare.
    EXPECT_TRUE(pm.populate_filtered_node_with_string("dee", s));
    EXPECT_EQ(names(pm.filtered_node()), (std::vector<std::string>{"p", "  code", "    deep"}));
    // A search that finds nothing still counts as run and returns true with an empty tree. Only an
    // empty text returns false, and it leaves the filtered tree empty as well.
    EXPECT_TRUE(pm.populate_filtered_node_with_string("zzz", s));
    EXPECT_TRUE(pm.filtered_node()->children.empty());
    EXPECT_FALSE(pm.populate_filtered_node_with_string("", s));
    EXPECT_TRUE(pm.filtered_node()->children.empty());
}

TEST_F(ProjModelTree, AddingAHeldFileSelectsItAndAddsNothing)
{
    const int32_t before = proj_fake_store().get_tree_size(pm.project_id());
    // The path is already held by code, so the answer is the row of that file and the size below
    // stays the same.
    EXPECT_EQ(pm.add_file_path("/t/w/a.do", true, code), (proj_path{0, 0, 0}));
    EXPECT_EQ(proj_fake_store().get_tree_size(pm.project_id()), before);
    // A new file goes at the group's end.
    EXPECT_EQ(pm.add_file_path("/t/w/z.do", false, code), (proj_path{0, 0, 2}));
    EXPECT_EQ(proj_fake_store().get_tree_size(pm.project_id()), before + 1);
    // No node has index -1, so no group is made and the path is empty. At index 0 the group goes
    // after code and c.log, which gives {0, 2}.
    EXPECT_EQ(pm.add_group("g", -1), proj_path{});
    EXPECT_EQ(pm.add_group("g", 0), (proj_path{0, 2}));
}

TEST_F(ProjModelTree, EditsAnswerTheRowToSelect)
{
    proj_item a(proj_fake_store(), pm.project_id());
    a.set_index_from_index_path({0, 0, 0});
    // A rename leaves the row where it is, so the answer is the item's own path.
    EXPECT_EQ(pm.rename_project_item(a, "b.do"), (proj_path{0, 0, 0}));
    EXPECT_EQ(a.name(), "b.do");
    // Backslashes are stored as forward slashes, as the next check reads back.
    EXPECT_EQ(pm.set_file_path_for_project_item(a, "C:\\w\\b.do"), (proj_path{0, 0, 0}));
    EXPECT_EQ(a.file_path(), "C:/w/b.do");
    a.set_file_path_relative(false);
    EXPECT_FALSE(a.is_file_path_relative());

    proj_item c(proj_fake_store(), pm.project_id());
    c.set_index_from_index_path({0, 1});
    proj_item group(proj_fake_store(), pm.project_id());
    group.set_index_from_index_path({0, 0, 1});
    // deep already holds notes b.txt, so the moved c.log becomes its second child.
    EXPECT_EQ(pm.move_project_items({&c}, group), (std::vector<proj_path>{{0, 0, 1, 1}}));
    EXPECT_TRUE(pm.move_project_items({}, group).empty());
    // This item is never given an index, so it names no node: it can neither receive others nor be
    // removed.
    proj_item none(proj_fake_store(), pm.project_id());
    EXPECT_TRUE(pm.move_project_items({&c}, none).empty());
    EXPECT_FALSE(pm.remove_project_item(&none));
    EXPECT_FALSE(pm.remove_project_item(nullptr));
    EXPECT_TRUE(pm.remove_project_item(&group));
    // Removing deep takes its two files along, c.log among them since the move. What remains is p,
    // code and b.do.
    EXPECT_EQ(proj_fake_store().get_tree_size(pm.project_id()), 3);
    EXPECT_EQ(pm.add_group_from_indexes("g", {}), proj_path{});
    // Index 2 is b.do. The new group takes it in and becomes the only child of code.
    EXPECT_EQ(pm.add_group_from_indexes("g", {2}), (proj_path{0, 0, 0}));
}

TEST(ProjModel, AStoreThatFailsStillGivesTheProjectRow)
{
    proj_manager pm(proj_failing_store());
    pm.init_with_path("/t/w/p.ovpr");
    // -5004 is kept as the id: only -1 means no project.
    EXPECT_EQ(pm.project_id(), -5004);
    // Each question to the store fails here, yet the tree still gets its one project row. Its
    // failed answers read as an empty name, type -1 and not expanded.
    pm.populate_tree_node();
    ASSERT_EQ(pm.tree_node()->children.size(), 1u);
    const proj_tree_node* row = pm.tree_node()->children[0].get();
    EXPECT_EQ(row->item->name(), "");
    EXPECT_EQ(row->item->item_type(), -1);
    EXPECT_FALSE(row->item->is_expanded());
    EXPECT_TRUE(row->children.empty());
    EXPECT_EQ(pm.project_path(), "");
    EXPECT_EQ(pm.index_path_for_row(0), proj_path{});
}

TEST(ProjModel, RemovingAManagerClosesItsProject)
{
    proj_fake_reset();
    auto pm = std::make_shared<proj_manager>(proj_fake_store());
    std::string recent;
    // The callback captures nothing, so it reaches the local string through this static pointer.
    static std::string* seen;
    seen = &recent;
    pm->init_new_project_with_path("/t/w/my.proj.ovpr", [](const char* p) { *seen = p; });
    EXPECT_EQ(recent, "/t/w/my.proj.ovpr");
    char buf[PROJ_TEXT_BUF];
    ASSERT_EQ(proj_fake_store().get_node_name(pm->project_id(), 0, buf), 0);
    // Only the last extension is taken off the file name to make the project's name, so the inner
    // dot stays.
    EXPECT_STREQ(buf, "my.proj");
    auto& reg = proj_manager_registry::shared();
    reg.add(pm);
    // A null manager is not added, which leaves the count at 1.
    reg.add(nullptr);
    EXPECT_EQ(reg.managers().size(), 1u);
    // The test still holds the manager, so it is the removal from the registry that closes the
    // project and not the manager's destruction.
    reg.remove(pm);
    EXPECT_TRUE(reg.managers().empty());
    // The store answers -1, as for a project it does not hold.
    EXPECT_EQ(proj_fake_store().get_tree_size(pm->project_id()), -1);
}

}  // namespace
