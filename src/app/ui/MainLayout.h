// The frame of every screen: the sidebar (brand, reminder bell, the views in the user's order, the
// version line) and the content area showing the view of the current path.
#pragma once

#include "main/KeyValueStore.h"

#include <QHash>
#include <QWidget>

#include <functional>

class NavigationList;
class QFrame;
class QStackedWidget;
class QToolButton;

class MainLayout : public QWidget
{
    Q_OBJECT

public:
    using ViewFactory = std::function<QWidget *()>;

    explicit MainLayout(KeyValueStore &storage, QWidget *parent = nullptr);

    // Every path the application knows; one whose view is not registered shows an empty area.
    static const QStringList &routePaths();

    void registerView(const QString &path, ViewFactory factory);
    void navigate(const QString &path);
    QString currentPath() const { return m_currentPath; }
    QWidget *currentView() const;
    // Where the current screen's header (title and buttons) stands in the window; empty when the
    // screen has none. Notices and panels floating over the screens keep clear of it.
    QRect headerArea() const;

    NavigationList *navigation() const { return m_navigation; }
    QToolButton *reminderBell() const { return m_bell; }
    // Puts the working bell in the placeholder's place; the layout owns it from then on, so
    // whatever it keeps running stops when the layout goes.
    void setReminderBell(QToolButton *bell);
    QFrame *sidebar() const { return m_sidebar; }

Q_SIGNALS:
    void pathChanged(const QString &path);

private:
    void applyTheme();
    bool dialogOpen() const;
    static void prepareBell(QToolButton *bell);

    QFrame *m_sidebar;
    QToolButton *m_bell;
    NavigationList *m_navigation;
    QStackedWidget *m_content;
    QHash<QString, ViewFactory> m_factories;
    QHash<QString, QWidget *> m_views;
    QString m_currentPath;
};
