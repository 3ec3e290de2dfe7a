// Test start-up: a fresh temporary home with its own data, configuration and download folders,
// set before Qt starts so that no test reads or writes a real user's files.
#pragma once

#ifdef QT_WIDGETS_LIB
#include <QApplication>
#endif
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

class TestEnvironment
{
public:
    TestEnvironment()
    {
        const QString root = m_root.path();
        setVariable("HOME", root + QStringLiteral("/home"));
        setVariable("XDG_DATA_HOME", root + QStringLiteral("/home/.local/share"));
        setVariable("XDG_CONFIG_HOME", root + QStringLiteral("/home/.config"));
        setVariable("XDG_CACHE_HOME", root + QStringLiteral("/home/.cache"));
        setVariable("XDG_RUNTIME_DIR", root + QStringLiteral("/runtime"));
        QDir().mkpath(root + QStringLiteral("/home/Downloads"));
        QDir().mkpath(root + QStringLiteral("/runtime"));
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString root() const { return m_root.path(); }
    QString home() const { return m_root.path() + QStringLiteral("/home"); }
    QString dataHome() const { return home() + QStringLiteral("/.local/share"); }
    QString applicationDataDirectory() const { return dataHome() + QStringLiteral("/com.stonewick.manager"); }

private:
    static void setVariable(const char *name, const QString &value) { qputenv(name, value.toUtf8()); }

    QTemporaryDir m_root;
};

// The environment is made before the application object, which reads XDG variables once.
#define STONEWICK_TEST_MAIN_WITH(ApplicationType, TestObject) \
    int main(int argc, char **argv) \
    { \
        TestEnvironment environment; \
        ApplicationType app(argc, argv); \
        TestObject test(environment); \
        return QTest::qExec(&test, argc, argv); \
    }

#define STONEWICK_TEST_MAIN(TestObject) STONEWICK_TEST_MAIN_WITH(QCoreApplication, TestObject)
#define STONEWICK_GUI_TEST_MAIN(TestObject) STONEWICK_TEST_MAIN_WITH(QApplication, TestObject)
