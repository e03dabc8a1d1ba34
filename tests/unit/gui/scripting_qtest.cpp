// What a script sees of the engine's values: the type code of every storage
// type (also the single-missing-value codes that exist only while an old
// dataset file is read, which no session can make), and the answers as
// the error messages of the session bus show them.
#include <QTest>
#include <QVariant>
#include <cstdint>

#include "core/missing.h"
#include "data/dataset.h"
#include "gui/shell/shell_dbus.h"
#include "gui/shell/shell_script.h"
#include "gui_units.h"

class ScriptingTest : public QObject {
    Q_OBJECT
private slots:
    void typeCodes()
    {
        const struct {
            uint16_t stype;
            int code;
        } cases[] = {
            {1, 1},           {244, 244},       {245, 244},       {ST_STR_MAX, 244},    {ST_STRL, 244},
            {ST_STRL_FILEREF, 244}, {ST_BYTE, 251}, {ST_BYTE_1MV, 251}, {ST_INT, 252}, {ST_INT_1MV, 252},
            {ST_LONG, 253},   {ST_LONG_1MV, 253}, {ST_FLOAT, 254}, {ST_FLOAT_1MV, 254}, {ST_DOUBLE, 255},
            {ST_DOUBLE_1MV, 255}, {0, 0},       {ST_STR_MAX + 1, 0}, {ST_STRL_FILEREF + 1, 0}, {ST_DOUBLE - 1, 0},
        };
        for (const auto& c : cases) QVERIFY2(script_type_code(c.stype) == c.code, qPrintable(QString::number(c.stype)));
    }

    // Numbers read back exactly, missing values by their letters, texts in
    // quotes, lists (and none) in braces.
    void answerTexts()
    {
        const struct {
            QVariant value;
            const char* text;
        } cases[] = {
            {QVariant(10002), "10002"},
            {QVariant(0.1), "0.1"},
            {QVariant(1.0 / 3), "0.3333333333333333"},
            {QVariant(MV_SYS), "."},
            {QVariant(mv_ext(1)), ".a"},
            {QVariant(MV_Z), ".z"},
            {QVariant(QString()), "\"\""},
            {QVariant(QStringLiteral("a b")), "\"a b\""},
            {QVariant(true), "true"},
            {QVariant(), "{}"},
            {QVariant(QVariantList()), "{}"},
            {QVariant(QStringList{"x", "y"}), "{\"x\", \"y\"}"},
            {QVariant::fromValue(QList<double>{1.5, MV_SYS}), "{1.5, .}"},
        };
        for (const auto& c : cases) QCOMPARE(shell_dbus_answer_text(c.value), QString::fromLatin1(c.text));
    }
};

int run_scripting_units(int argc, char** argv)
{
    ScriptingTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "scripting_qtest.moc"
