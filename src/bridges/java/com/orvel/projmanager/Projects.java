package com.orvel.projmanager;

import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.PosixFilePermission;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import javax.xml.XMLConstants;
import javax.xml.parsers.DocumentBuilder;
import javax.xml.parsers.DocumentBuilderFactory;
import org.w3c.dom.Document;
import org.w3c.dom.Element;
import org.w3c.dom.Node;

/**
 * The project store: every open project's tree of groups and file
 * references, addressed by project id and list index (the node's place in
 * the tree's pre-order, the project node 0). A project file (.ovpr) is XML;
 * it is written beside itself and renamed over, and read with no document
 * type or external entity resolved. File paths are kept absolute; a node
 * marked relative is written relative to the project file's folder.
 */
public final class Projects {
    private Projects() {}

    static final int FILE = 0;
    static final int GROUP = 1;
    static final int PROJECT = 2;

    static final class Item {
        String name;
        String path = "";
        boolean relative;
        int type;
        boolean collapsed;
        Item parent;
        final List<Item> children = new ArrayList<>();

        Item(String name, int type) {
            this.name = name;
            this.type = type;
        }

        boolean isContainer() { return type != FILE; }
    }

    static final class Project {
        final Item root;
        boolean dirty;
        // The pre-order list and each node's place in it, made again after
        // any change of the tree's shape.
        List<Item> order;
        Map<Item, Integer> place;

        Project(Item root) { this.root = root; }

        List<Item> list() {
            if (order == null) {
                order = new ArrayList<>();
                place = new HashMap<>();
                walk(root);
            }
            return order;
        }

        private void walk(Item it) {
            place.put(it, order.size());
            order.add(it);
            for (Item c : it.children) walk(c);
        }

        int indexOf(Item it) {
            list();
            Integer k = place.get(it);
            return k == null ? -1 : k;
        }

        Item at(int index) {
            List<Item> l = list();
            return index >= 0 && index < l.size() ? l.get(index) : null;
        }

        void changed() {
            order = null;
            place = null;
            dirty = true;
        }

        Path folder() {
            Path p = Paths.get(root.path).getParent();
            return p == null ? Paths.get("/") : p;
        }
    }

    private static final Map<Integer, Project> open = new HashMap<>();
    private static int nextId = 0;

    private static Project project(int id) { return open.get(id); }

    private static int register(Project p) {
        int id = nextId++;
        open.put(id, p);
        return id;
    }

    private static Path absolute(Path folder, String path) {
        Path p = Paths.get(path);
        return (p.isAbsolute() ? p : folder.resolve(p)).normalize();
    }

    // ---- projects ---------------------------------------------------------

    public static int newProject(String name, String path, int flag) {
        try {
            if (name == null || path == null || path.isEmpty()) return -1;
            Item root = new Item(name, PROJECT);
            root.path = Paths.get(path).toAbsolutePath().normalize().toString();
            Project p = new Project(root);
            if (!write(p, Paths.get(root.path))) return -1;
            p.dirty = false;
            return register(p);
        } catch (RuntimeException e) {
            return -1;
        }
    }

    public static int openProject(String path, int flag) {
        try {
            if (path == null || path.isEmpty()) return -1;
            Path file = Paths.get(path).toAbsolutePath().normalize();
            Project p = read(file);
            return p == null ? -1 : register(p);
        } catch (RuntimeException e) {
            return -1;
        }
    }

    public static int saveProject(int id, String path) {
        Project p = project(id);
        if (p == null || path == null) return -1;
        Path target = path.isEmpty() ? Paths.get(p.root.path) : Paths.get(path).toAbsolutePath().normalize();
        String old = p.root.path;
        p.root.path = target.toString();
        if (!write(p, target)) {
            p.root.path = old;
            return -1;
        }
        p.dirty = false;
        return 0;
    }

    public static int closeProject(int id) { return open.remove(id) == null ? -1 : 0; }

    /** The depth of the deepest node (the project node is at level 0). */
    public static int getTreeDepthList(int id) {
        Project p = project(id);
        if (p == null) return -1;
        int deepest = 0;
        for (Item it : p.list()) deepest = Math.max(deepest, level(it));
        return deepest;
    }

    public static int getTreeSize(int id) {
        Project p = project(id);
        return p == null ? -1 : p.list().size();
    }

    public static int isDirty(int id) {
        Project p = project(id);
        return p == null ? -1 : (p.dirty ? 1 : 0);
    }

    // ---- node attributes ----------------------------------------------------

    private static Item node(int id, int index) {
        Project p = project(id);
        return p == null ? null : p.at(index);
    }

    private static int level(Item it) {
        int n = 0;
        for (Item q = it.parent; q != null; q = q.parent) ++n;
        return n;
    }

    public static int getNodeType(int id, int index) {
        Item it = node(id, index);
        return it == null ? -1 : it.type;
    }

    public static int getNodeIsCollapsed(int id, int index) {
        Item it = node(id, index);
        return it == null ? -1 : (it.collapsed ? 1 : 0);
    }

    public static int getNodeNoOfChild(int id, int index) {
        Item it = node(id, index);
        return it == null ? -1 : it.children.size();
    }

    public static int getNodeLevel(int id, int index) {
        Item it = node(id, index);
        return it == null ? -1 : level(it);
    }

    public static int getNodePathIsRel(int id, int index) {
        Item it = node(id, index);
        return it == null ? -1 : (it.relative ? 1 : 0);
    }

    public static String getNodeName(int id, int index) {
        Item it = node(id, index);
        return it == null ? null : it.name;
    }

    public static String getNodePath(int id, int index, int form) {
        Project p = project(id);
        Item it = p == null ? null : p.at(index);
        if (it == null) return null;
        if (form == 0 && it.relative && it.type == FILE) return relativeForm(p, it.path);
        return it.path;
    }

    private static String relativeForm(Project p, String path) {
        if (path.isEmpty()) return path;
        try {
            return p.folder().relativize(Paths.get(path)).toString();
        } catch (IllegalArgumentException e) {
            return path;
        }
    }

    // ---- node edits ------------------------------------------------------------

    public static int removeNode(int id, int index) {
        Project p = project(id);
        Item it = p == null ? null : p.at(index);
        if (it == null || it.parent == null) return -1;
        Item parent = it.parent;
        parent.children.remove(it);
        it.parent = null;
        p.changed();
        return p.indexOf(parent);
    }

    public static int chgNodeCollapsed(int id, int index) {
        Project p = project(id);
        Item it = p == null ? null : p.at(index);
        if (it == null) return -1;
        it.collapsed = !it.collapsed;
        p.dirty = true;
        return it.collapsed ? 1 : 0;
    }

    public static int setNodePathToFull(int id, int index) { return setRelative(id, index, false); }

    public static int setNodePathToRel(int id, int index) { return setRelative(id, index, true); }

    private static int setRelative(int id, int index, boolean rel) {
        Project p = project(id);
        Item it = p == null ? null : p.at(index);
        if (it == null || it.type != FILE) return -1;
        if (it.relative != rel) {
            it.relative = rel;
            p.dirty = true;
        }
        return 0;
    }

    /**
     * Renames a node; a file node's file is renamed on disk too, in its own
     * folder, and never over a file that is there already.
     */
    public static int chgNodeName(int id, int index, String name) {
        Project p = project(id);
        Item it = p == null ? null : p.at(index);
        if (it == null || name == null || name.isEmpty()) return -1;
        if (it.type == FILE) {
            if (name.indexOf('/') >= 0 || name.equals(".") || name.equals("..")) return -1;
            try {
                Path from = Paths.get(it.path);
                Path to = from.resolveSibling(name);
                if (!to.equals(from)) {
                    if (Files.exists(to, LinkOption.NOFOLLOW_LINKS)) return -1;
                    // Without REPLACE_EXISTING the move refuses a target
                    // that appeared since the check.
                    Files.move(from, to);
                }
                it.path = to.toString();
            } catch (IOException | RuntimeException e) {
                return -1;
            }
        }
        it.name = name;
        p.dirty = true;
        return p.indexOf(it);
    }

    /** Points a file node at another file; its name becomes that file's. */
    public static int chgNodePath(int id, int index, String path) {
        Project p = project(id);
        Item it = p == null ? null : p.at(index);
        if (it == null || it.type != FILE || path == null || path.isEmpty()) return -1;
        try {
            Path abs = absolute(p.folder(), path);
            it.path = abs.toString();
            Path last = abs.getFileName();
            if (last != null) it.name = last.toString();
        } catch (RuntimeException e) {
            return -1;
        }
        p.dirty = true;
        return p.indexOf(it);
    }

    // Where a new node goes for a target: into a container at its end, or
    // beside a file, right after it.
    private static Item containerFor(Item target) { return target.isContainer() ? target : target.parent; }

    private static void insert(Item target, Item child) {
        Item parent = containerFor(target);
        int at = parent == target ? parent.children.size() : parent.children.indexOf(target) + 1;
        child.parent = parent;
        parent.children.add(at, child);
    }

    public static int addNodeAt(int id, int parentIndex, String name, int type, String path, int rel, int last) {
        Project p = project(id);
        Item target = p == null ? null : p.at(parentIndex);
        if (target == null || name == null || name.isEmpty() || path == null) return -1;
        if (type != FILE && type != GROUP) return -1;
        Item it = new Item(name, type);
        if (type == FILE) {
            if (path.isEmpty()) return -1;
            try {
                it.path = absolute(p.folder(), path).toString();
            } catch (RuntimeException e) {
                return -1;
            }
            it.relative = rel != 0;
        }
        insert(target, it);
        p.changed();
        return p.indexOf(it);
    }

    /** Adds a folder as a group of its files and subfolders, by name. */
    public static int addDir(int id, int index, String dir, int skipHidden, int last) {
        Project p = project(id);
        Item target = p == null ? null : p.at(index);
        if (target == null || dir == null || dir.isEmpty()) return -1;
        Item group;
        try {
            Path folder = absolute(p.folder(), dir);
            if (!Files.isDirectory(folder)) return -1;
            group = folderGroup(folder, skipHidden != 0, 0);
            if (group == null) return -1;
        } catch (IOException | RuntimeException e) {
            return -1;
        }
        insert(target, group);
        p.changed();
        return p.indexOf(group);
    }

    // Folders nested deeper than this are links looping back, or not worth a
    // tree.
    private static final int MAX_FOLDER_DEPTH = 64;

    private static Item folderGroup(Path folder, boolean skipHidden, int depth) throws IOException {
        if (depth > MAX_FOLDER_DEPTH) return null;
        Path last = folder.getFileName();
        Item group = new Item(last == null ? folder.toString() : last.toString(), GROUP);
        List<Path> entries = new ArrayList<>();
        try (DirectoryStream<Path> ds = Files.newDirectoryStream(folder)) {
            for (Path e : ds) entries.add(e);
        }
        entries.sort((a, b) -> a.getFileName().toString().compareTo(b.getFileName().toString()));
        for (Path e : entries) {
            String n = e.getFileName().toString();
            if (skipHidden && n.startsWith(".")) continue;
            Item child;
            if (Files.isDirectory(e, LinkOption.NOFOLLOW_LINKS)) {
                child = folderGroup(e, skipHidden, depth + 1);
                if (child == null) continue;
            } else {
                child = new Item(n, FILE);
                child.path = e.toString();
            }
            child.parent = group;
            group.children.add(child);
        }
        return group;
    }

    public static int getListIndex(int id, int[] path) {
        Project p = project(id);
        if (p == null || path == null || path.length == 0 || path[0] != 0) return -1;
        Item it = p.root;
        for (int k = 1; k < path.length; ++k) {
            if (path[k] < 0 || path[k] >= it.children.size()) return -1;
            it = it.children.get(path[k]);
        }
        return p.indexOf(it);
    }

    public static int[] getIndexPath(int id, int index) {
        Item it = node(id, index);
        if (it == null) return null;
        int[] path = new int[level(it) + 1];
        int k = path.length - 1;
        for (Item q = it; q.parent != null; q = q.parent) path[k--] = q.parent.children.indexOf(q);
        path[0] = 0;
        return path;
    }

    // The nodes of a selection, each once, none the project node; null when
    // any index is not a node.
    private static List<Item> selection(Project p, int[] indexes) {
        if (indexes == null || indexes.length == 0) return null;
        List<Item> items = new ArrayList<>();
        for (int k : indexes) {
            Item it = p.at(k);
            if (it == null || it.parent == null) return null;
            if (!items.contains(it)) items.add(it);
        }
        return items;
    }

    public static int canAddNewGroupWithSelection(int id, int[] indexes) {
        Project p = project(id);
        List<Item> items = p == null ? null : selection(p, indexes);
        if (items == null) return 0;
        Item parent = items.get(0).parent;
        for (Item it : items)
            if (it.parent != parent) return 0;
        return 1;
    }

    public static int addNewGroupWithSelection(int id, int[] indexes, String name) {
        if (canAddNewGroupWithSelection(id, indexes) != 1 || name == null || name.isEmpty()) return -1;
        Project p = project(id);
        List<Item> items = selection(p, indexes);
        Item parent = items.get(0).parent;
        int at = parent.children.size();
        for (Item it : items) at = Math.min(at, parent.children.indexOf(it));
        Item group = new Item(name, GROUP);
        group.parent = parent;
        for (Item it : items) {
            parent.children.remove(it);
            it.parent = group;
            group.children.add(it);
        }
        parent.children.add(at, group);
        p.changed();
        return p.indexOf(group);
    }

    private static boolean within(Item it, Item ancestor) {
        for (Item q = it; q != null; q = q.parent)
            if (q == ancestor) return true;
        return false;
    }

    /**
     * Moves the nodes, in order, to the end of the target container (or
     * right after a target file); their new list indexes in the same order.
     */
    public static int[] moveNodes(int id, int[] indexes, int targetIndex) {
        Project p = project(id);
        Item target = p == null ? null : p.at(targetIndex);
        List<Item> items = target == null ? null : selection(p, indexes);
        if (items == null) return null;
        Item dest = containerFor(target);
        for (Item it : items)
            if (within(dest, it) || it == target) return null;
        int at = dest == target ? dest.children.size() : dest.children.indexOf(target) + 1;
        for (Item it : items) {
            int old = it.parent.children.indexOf(it);
            if (it.parent == dest && old < at) --at;
            it.parent.children.remove(it);
            it.parent = dest;
            dest.children.add(at++, it);
        }
        p.changed();
        int[] result = new int[items.size()];
        for (int k = 0; k < result.length; ++k) result[k] = p.indexOf(items.get(k));
        return result;
    }

    public static int isFileExistInGroup(int id, int groupIndex, String path, String second) {
        Project p = project(id);
        Item group = p == null ? null : p.at(groupIndex);
        if (group == null || path == null) return -1;
        Item parent = containerFor(group);
        String abs;
        try {
            abs = absolute(p.folder(), path).toString();
        } catch (RuntimeException e) {
            return -1;
        }
        for (Item c : parent.children)
            if (c.type == FILE && c.path.equals(abs)) return p.indexOf(c);
        return -2;
    }

    // ---- the project file ---------------------------------------------------

    private static boolean xmlChar(int c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
                || (c >= 0x10000 && c <= 0x10FFFF);
    }

    // Null when the text holds a character XML cannot carry.
    private static String attr(String s) {
        StringBuilder b = new StringBuilder(s.length() + 8);
        for (int k = 0; k < s.length(); ) {
            int c = s.codePointAt(k);
            k += Character.charCount(c);
            if (!xmlChar(c) || (c >= 0xD800 && c <= 0xDFFF)) return null;
            switch (c) {
                case '&': b.append("&amp;"); break;
                case '<': b.append("&lt;"); break;
                case '>': b.append("&gt;"); break;
                case '"': b.append("&quot;"); break;
                case '\t': b.append("&#9;"); break;
                case '\n': b.append("&#10;"); break;
                case '\r': b.append("&#13;"); break;
                default: b.appendCodePoint(c);
            }
        }
        return b.toString();
    }

    private static boolean element(Project p, Item it, StringBuilder out, int depth) {
        String name = attr(it.name);
        if (name == null) return false;
        out.append("  ".repeat(depth));
        if (it.type == FILE) {
            String path = attr(it.relative ? relativeForm(p, it.path) : it.path);
            if (path == null) return false;
            out.append("<file name=\"").append(name).append("\" path=\"").append(path)
                    .append("\" relative=\"").append(it.relative ? 1 : 0).append("\"/>\n");
            return true;
        }
        out.append(it.type == PROJECT ? "<project version=\"1\" name=\"" : "<group name=\"").append(name)
                .append("\" collapsed=\"").append(it.collapsed ? 1 : 0).append("\">\n");
        for (Item c : it.children)
            if (!element(p, c, out, depth + 1)) return false;
        out.append("  ".repeat(depth)).append(it.type == PROJECT ? "</project>\n" : "</group>\n");
        return true;
    }

    // Writes the project beside the target and renames it over, so that a
    // failed write leaves the old file whole.
    private static boolean write(Project p, Path target) {
        StringBuilder out = new StringBuilder("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        String saved = p.root.path;
        p.root.path = target.toString();
        boolean ok = element(p, p.root, out, 0);
        p.root.path = saved;
        if (!ok) return false;
        Path dir = target.getParent();
        if (dir == null) return false;
        Path tmp = null;
        try {
            Path last = target.getFileName();
            tmp = Files.createTempFile(dir, "." + last, ".tmp");
            Files.write(tmp, out.toString().getBytes(StandardCharsets.UTF_8));
            // The temporary file is made private; the project file keeps the
            // mode it had, or gets the usual one for a new document.
            try {
                Set<PosixFilePermission> mode = Files.exists(target, LinkOption.NOFOLLOW_LINKS)
                        ? Files.getPosixFilePermissions(target, LinkOption.NOFOLLOW_LINKS)
                        : PosixFilePermissions.fromString("rw-r--r--");
                Files.setPosixFilePermissions(tmp, mode);
            } catch (UnsupportedOperationException e) {
                // A file system without modes keeps what it gives.
            }
            try {
                Files.move(tmp, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            } catch (AtomicMoveNotSupportedException e) {
                Files.move(tmp, target, StandardCopyOption.REPLACE_EXISTING);
            }
            return true;
        } catch (IOException | RuntimeException e) {
            if (tmp != null) {
                try {
                    Files.deleteIfExists(tmp);
                } catch (IOException ignored) {
                    // Nothing more can be done about a stray temporary file.
                }
            }
            return false;
        }
    }

    private static DocumentBuilder parser() throws Exception {
        DocumentBuilderFactory f = DocumentBuilderFactory.newInstance();
        // A project file comes from anyone: a document type, and with it
        // every entity, is refused outright, and nothing outside is read.
        f.setFeature("http://apache.org/xml/features/disallow-doctype-decl", true);
        f.setFeature("http://xml.org/sax/features/external-general-entities", false);
        f.setFeature("http://xml.org/sax/features/external-parameter-entities", false);
        f.setFeature("http://apache.org/xml/features/nonvalidating/load-external-dtd", false);
        f.setFeature(XMLConstants.FEATURE_SECURE_PROCESSING, true);
        f.setAttribute(XMLConstants.ACCESS_EXTERNAL_DTD, "");
        f.setAttribute(XMLConstants.ACCESS_EXTERNAL_SCHEMA, "");
        f.setXIncludeAware(false);
        f.setExpandEntityReferences(false);
        f.setNamespaceAware(false);
        DocumentBuilder b = f.newDocumentBuilder();
        b.setErrorHandler(null);
        b.setEntityResolver((publicId, systemId) -> {
            throw new IOException("no external entities");
        });
        return b;
    }

    // The project in the file, or null when it cannot be read or is not a
    // well-formed project.
    private static Project read(Path file) {
        try (InputStream in = Files.newInputStream(file)) {
            // The parser's own error reporter writes to the error stream.
            java.io.PrintStream err = System.err;
            Document doc;
            try {
                System.setErr(new java.io.PrintStream(java.io.OutputStream.nullOutputStream()));
                doc = parser().parse(in);
            } finally {
                System.setErr(err);
            }
            Element top = doc.getDocumentElement();
            if (!top.getTagName().equals("project")) return null;
            Item root = new Item(top.getAttribute("name"), PROJECT);
            root.path = file.toString();
            root.collapsed = "1".equals(top.getAttribute("collapsed"));
            Project p = new Project(root);
            if (!children(p, top, root, 0)) return null;
            return p;
        } catch (Exception e) {
            return null;
        }
    }

    private static final int MAX_DEPTH = 1000;

    private static boolean children(Project p, Element el, Item parent, int depth) {
        if (depth > MAX_DEPTH) return false;
        for (Node n = el.getFirstChild(); n != null; n = n.getNextSibling()) {
            if (n.getNodeType() == Node.TEXT_NODE) {
                if (!n.getNodeValue().isBlank()) return false;
                continue;
            }
            if (n.getNodeType() == Node.COMMENT_NODE) continue;
            if (n.getNodeType() != Node.ELEMENT_NODE) return false;
            Element e = (Element) n;
            Item it;
            if (e.getTagName().equals("group")) {
                it = new Item(e.getAttribute("name"), GROUP);
                it.collapsed = "1".equals(e.getAttribute("collapsed"));
                if (!children(p, e, it, depth + 1)) return false;
            } else if (e.getTagName().equals("file")) {
                String path = e.getAttribute("path");
                if (path.isEmpty()) return false;
                it = new Item(e.getAttribute("name"), FILE);
                it.relative = "1".equals(e.getAttribute("relative"));
                it.path = absolute(p.folder(), path).toString();
                if (e.getFirstChild() != null) return false;
            } else {
                return false;
            }
            it.parent = parent;
            parent.children.add(it);
        }
        return true;
    }
}
