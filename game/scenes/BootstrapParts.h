#pragma once
// The bootstrap scene's root object carries the framework managers; each capability adds its own
// managers to it here.
namespace Engine {
class GameObject;
}

// Ad mediation and analytics managers with their adapters and back-ends.
void AttachAdvertisingAndAnalytics(Engine::GameObject& root);
// Profile, audio players, the rate prompt and the localisation table.
void AttachEngagement(Engine::GameObject& root);
// Reminders, the social network manager and the score back-end client.
void AttachServices(Engine::GameObject& root);
