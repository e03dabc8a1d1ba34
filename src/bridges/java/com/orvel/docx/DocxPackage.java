package com.orvel.docx;

import static com.orvel.docx.DocxModel.*;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.zip.ZipEntry;
import java.util.zip.ZipInputStream;
import java.util.zip.ZipOutputStream;

/**
 * A document's .docx package: read from a file into its body parts and the
 * entries kept as they were, and written whole beside its target, then
 * moved over it.
 */
final class DocxPackage {
    private DocxPackage() {}

    /** The package read into d: 0, or a code. */
    static int read(Doc d, String file) throws IOException {
        String main = null;
        try (ZipInputStream z = new ZipInputStream(Files.newInputStream(new File(file).toPath()))) {
            long total = 0;
            for (ZipEntry e; (e = z.getNextEntry()) != null;) {
                byte[] bytes = readAll(z, MAX_PACKAGE - total);
                if (bytes == null) {
                    return E_VALUE;
                }
                total += bytes.length;
                if (e.getName().equals("word/document.xml")) main = new String(bytes, StandardCharsets.UTF_8);
                else d.kept.put(e.getName(), bytes);
            }
        } catch (IOException e) {
            return E_IO;
        }
        if (main == null || !splitBody(d, main)) {
            return E_VALUE;
        }
        // New images and their relationships take names the package does not use yet.
        int media = 0;
        for (String name : d.kept.keySet()) if (name.startsWith("word/media/")) ++media;
        d.nextImage = Math.max(media, count(main, "<wp:docPr")) + 1;
        byte[] rels = d.kept.get("word/_rels/document.xml.rels");
        java.util.regex.Matcher m = java.util.regex.Pattern.compile("Id=\"rIdOv(\\d+)\"")
                .matcher(rels == null ? "" : new String(rels, StandardCharsets.UTF_8));
        while (m.find()) d.nextRel = Math.max(d.nextRel, Integer.parseInt(m.group(1)) + 1);
        return 0;
    }

    static int count(String s, String what) {
        int n = 0;
        for (int k = s.indexOf(what); k >= 0; k = s.indexOf(what, k + 1)) ++n;
        return n;
    }

    /** The package's unpacked bytes are held to this many. */
    static final long MAX_PACKAGE = 1L << 30;

    /** The entry's bytes, or null when they pass limit. */
    static byte[] readAll(InputStream in, long limit) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buf = new byte[65536];
        for (int n; (n = in.read(buf)) > 0;) {
            if (out.size() + (long) n > limit) return null;
            out.write(buf, 0, n);
        }
        return out.toByteArray();
    }

    /** The body's top-level elements as parts; the section properties kept apart. */
    static boolean splitBody(Doc d, String xml) {
        int open = xml.indexOf("<w:body");
        if (open < 0) return false;
        int start = xml.indexOf('>', open) + 1;
        int end = xml.lastIndexOf("</w:body>");
        if (start <= 0 || end < start) return false;
        int k = start;
        while (k < end) {
            int lt = xml.indexOf('<', k);
            if (lt < 0 || lt >= end) break;
            int stop = elementEnd(xml, lt, end);
            if (stop < 0) return false;
            String part = xml.substring(lt, stop);
            if (part.startsWith("<w:sectPr")) d.keptSect = part;
            else d.body.add(new Raw(part));
            k = stop;
        }
        return true;
    }

    /** The end of the element that starts at lt, by nesting of tags. */
    static int elementEnd(String xml, int lt, int limit) {
        int depth = 0, k = lt;
        while (k < limit) {
            int a = xml.indexOf('<', k);
            if (a < 0 || a >= limit) return -1;
            int b = xml.indexOf('>', a);
            if (b < 0) return -1;
            boolean closing = xml.charAt(a + 1) == '/';
            boolean empty = xml.charAt(b - 1) == '/';
            boolean special = xml.charAt(a + 1) == '?' || xml.charAt(a + 1) == '!';
            if (!special) {
                if (closing) --depth;
                else if (!empty) ++depth;
            }
            k = b + 1;
            if (depth == 0) return k;
        }
        return -1;
    }

    // ---- the package -----------------------------------------------------------

    static final String NS = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
            + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
            + " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
            + " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
            + " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";
    static final String HEAD = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

    static String documentXml(Doc d) {
        StringBuilder b = new StringBuilder(HEAD);
        b.append("<w:document ").append(NS).append("><w:body>");
        for (Part p : d.body) p.xml(b, d);
        if (d.keptSect != null) {
            b.append(d.keptSect);
        } else {
            int w = d.landscape ? d.pageH : d.pageW, h = d.landscape ? d.pageW : d.pageH;
            b.append("<w:sectPr><w:pgSz w:w=\"").append(w).append("\" w:h=\"").append(h).append('"');
            if (d.landscape) b.append(" w:orient=\"landscape\"");
            b.append("/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\""
                    + " w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/></w:sectPr>");
        }
        b.append("</w:body></w:document>");
        return b.toString();
    }

    static String stylesXml(Doc d) {
        StringBuilder b = new StringBuilder(HEAD);
        b.append("<w:styles ").append(NS).append("><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"")
                .append(attr(d.font)).append("\" w:hAnsi=\"").append(attr(d.font)).append("\" w:eastAsia=\"")
                .append(attr(d.font)).append("\" w:cs=\"").append(attr(d.font)).append("\"/>");
        if (d.color != null) b.append("<w:color w:val=\"").append(attr(d.color)).append("\"/>");
        b.append("<w:sz w:val=\"").append(2 * d.size).append("\"/><w:szCs w:val=\"").append(2 * d.size)
                .append("\"/></w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>")
                .append("<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>")
                .append("</w:style></w:styles>");
        return b.toString();
    }

    static final String TYPES = HEAD
            + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            + "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            + "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            + "<Default Extension=\"png\" ContentType=\"image/png\"/>"
            + "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
            + "<Default Extension=\"gif\" ContentType=\"image/gif\"/>"
            + "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
            + "wordprocessingml.document.main+xml\"/>"
            + "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
            + "wordprocessingml.styles+xml\"/></Types>";
    static final String PACKAGE_RELS = HEAD
            + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            + "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            + "officeDocument\" Target=\"word/document.xml\"/></Relationships>";

    static String documentRels(Doc d, String kept) {
        StringBuilder added = new StringBuilder();
        for (String r : d.rels) added.append(r);
        if (kept != null) {
            int end = kept.lastIndexOf("</Relationships>");
            if (end >= 0) return kept.substring(0, end) + added + kept.substring(end);
        }
        return HEAD + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                + "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                + "relationships/styles\" Target=\"styles.xml\"/>" + added + "</Relationships>";
    }

    /** Adds the image kinds to a loaded package's content types when they lack them. */
    static String contentTypes(String kept) {
        if (kept == null) return TYPES;
        String t = kept;
        for (String[] k : new String[][] {{"png", "image/png"}, {"jpeg", "image/jpeg"}, {"gif", "image/gif"}}) {
            if (t.contains("Extension=\"" + k[0] + "\"")) continue;
            int end = t.lastIndexOf("</Types>");
            if (end < 0) return t;
            t = t.substring(0, end) + "<Default Extension=\"" + k[0] + "\" ContentType=\"" + k[1] + "\"/>"
                    + t.substring(end);
        }
        return t;
    }

    /** The package written beside the target and moved over it once complete. */
    static int write(Doc d, File target) {
        File dir = target.getAbsoluteFile().getParentFile();
        File tmp;
        try {
            // Made exclusively, readable by the user alone while it is written.
            tmp = Files.createTempFile(dir.toPath(), ".ovdocx", ".tmp").toFile();
        } catch (IOException | SecurityException | UnsupportedOperationException e) {
            return E_IO;
        }
        try (OutputStream f = new FileOutputStream(tmp); ZipOutputStream z = new ZipOutputStream(f)) {
            Map<String, byte[]> entries = new LinkedHashMap<>();
            byte[] keptTypes = d.kept.get("[Content_Types].xml");
            byte[] keptRels = d.kept.get("word/_rels/document.xml.rels");
            entries.put("[Content_Types].xml",
                    utf8(contentTypes(keptTypes == null ? null : new String(keptTypes, StandardCharsets.UTF_8))));
            entries.put("_rels/.rels", d.kept.containsKey("_rels/.rels") ? d.kept.get("_rels/.rels") : utf8(PACKAGE_RELS));
            entries.put("word/document.xml", utf8(documentXml(d)));
            entries.put("word/_rels/document.xml.rels",
                    utf8(documentRels(d, keptRels == null ? null : new String(keptRels, StandardCharsets.UTF_8))));
            if (!d.kept.containsKey("word/styles.xml")) entries.put("word/styles.xml", utf8(stylesXml(d)));
            for (Map.Entry<String, byte[]> e : d.kept.entrySet()) entries.putIfAbsent(e.getKey(), e.getValue());
            entries.putAll(d.media);
            for (Map.Entry<String, byte[]> e : entries.entrySet()) {
                z.putNextEntry(new ZipEntry(e.getKey()));
                z.write(e.getValue());
                z.closeEntry();
            }
        } catch (IOException e) {
            tmp.delete();
            return E_IO;
        }
        try {
            // The finished file takes the permissions of the one it replaces,
            // or those of a new file.
            java.nio.file.Path t = target.toPath();
            java.util.Set<java.nio.file.attribute.PosixFilePermission> perms = Files.exists(t)
                    ? Files.getPosixFilePermissions(t)
                    : java.nio.file.attribute.PosixFilePermissions.fromString("rw-r--r--");
            Files.setPosixFilePermissions(tmp.toPath(), perms);
            Files.move(tmp.toPath(), t, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException | UnsupportedOperationException e) {
            tmp.delete();
            return E_IO;
        }
        return 0;
    }

    static byte[] utf8(String s) {
        return s.getBytes(StandardCharsets.UTF_8);
    }
}
